#pragma once
// The FontEngine record, private to the font files of the platform layer.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <vector>

#include "platform/font.h"

namespace talemill::platform {

struct OpenFace {
  std::string path;
  FT_Face face = nullptr;
  int emWidth = 0, emHeight = 0;  // the size last set on the face
};

class FontEngine {
 public:
  FontEngine() = default;
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;
  ~FontEngine();

  FT_Library library = nullptr;
  std::vector<char32_t> cp932;          // 65536 entries: single bytes and lead << 8 | trail
  std::vector<OpenFace> faces;
  std::map<std::string, int> faceByPath;
  std::map<std::string, std::string> fileByFace;  // face name (Shift-JIS) -> font file
  std::vector<uint8_t> scratch;         // a turned glyph before it is rotated into place
  void* fontConfig = nullptr;           // this engine's own fontconfig configuration (FcConfig)
};

// Fills fonts.cp932 from glibc iconv.
void BuildCp932Table(FontEngine& fonts);
void ReleaseFontConfig(FontEngine& fonts);
// Shift-JIS text to UTF-8 through the table.
std::string Cp932ToUtf8(const FontEngine& fonts, std::string_view sjis);

}  // namespace talemill::platform
