// Face names to font back end faces: a font file in the game folder wins over installed faces.
#include <optional>

#include "core/engine_state.h"
#include "platform/files.h"
#include "platform/font.h"
#include "text/glyph.h"

namespace talemill {

int FaceIdFor(EngineState& st, std::string_view face) {
  if (!face.empty() && face[0] == '@') face.remove_prefix(1);
  if (!EnsureFonts(st)) return -1;
  const std::string key(face);
  if (auto it = st.text.glyphs.faceIds.find(key); it != st.text.glyphs.faceIds.end()) return it->second;
  int id = -1;
  if (!face.empty()) {
    if (std::optional<std::string> file = platform::FindFile(st.shell.gameDir, face);
        file && platform::IsRegularFile(*file)) {
      id = platform::OpenFontFile(*st.text.fonts, *file);
    }
  }
  if (id < 0) id = platform::OpenFontFile(*st.text.fonts, platform::FontFileForFace(*st.text.fonts, face));
  st.text.glyphs.faceIds[key] = id;
  return id;
}

}  // namespace talemill
