#pragma once
// Fonts: face lookup, the CP932-to-Unicode table and monochrome glyph rendering. The engine's
// text code only sees this interface; FreeType, fontconfig and iconv stay behind it. Glyphs are
// drawn as on/off sub-pixels (255 or untouched) into an 8-bit buffer that the caller reduces.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace talemill::platform {

class FontEngine;

// The FreeType library, the conversion table (built once, from glibc iconv) and the open faces.
// Null when FreeType cannot start.
std::shared_ptr<FontEngine> CreateFontEngine();

// Unicode code point of a CP932 character: a single byte, or lead << 8 | trail. 0 when none.
char32_t Cp932ToUnicode(const FontEngine& fonts, unsigned code);

// Host path of the font file for a face name (Shift-JIS, without any vertical '@' prefix): the
// Windows fixed-pitch and proportional gothic and mincho faces map to the IPA faces, other names
// go through fontconfig, and IPAGothic serves when nothing matches. Empty when no font at all.
std::string FontFileForFace(FontEngine& fonts, std::string_view faceSjis);

// Opens (once) the font file; a face id >= 0, or -1 when the file is not a font.
int OpenFontFile(FontEngine& fonts, const std::string& hostPath);

// An 8-bit buffer, top row first.
struct MonoTarget {
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// Draws `ch` with an em of emWidth x emHeight pixels, its cell's top-left corner at (penX, penY),
// setting covered sub-pixels to 255 (others are left as they are; drawing twice ORs). Vertical
// text keeps ideographs upright, turns brackets, dashes and half-width characters a quarter turn
// clockwise and moves the small punctuation to the upper right. Returns the advance in pixels
// (along x, or along y in vertical text); 0 for a bad face.
int DrawMonoGlyph(FontEngine& fonts, int face, char32_t ch, int emWidth, int emHeight, bool vertical, int penX,
                  int penY, MonoTarget& target);

}  // namespace talemill::platform
