// What the text subsystem draws for the picture commands: lines of text as coverage (number
// displays, font sheets) and the text-window picture.
#include "text/text_services.h"

#include <algorithm>

#include "core/engine_state.h"
#include "graphics/loader.h"
#include "text/glyph.h"
#include "text/text_window.h"

namespace talemill {

void TextCoverage(EngineState& st, std::string_view face, std::string_view text, int halfWidth, int height, int weight,
                  std::vector<uint8_t>& coverage) {
  coverage.clear();
  // Sizes the rasteriser cannot draw give no coverage (and no allocation of their size).
  if (halfWidth <= 0 || height <= 0 || halfWidth > kMaxGlyphSize / 2 || height > kMaxGlyphSize || text.size() > 4096) return;
  const int width = static_cast<int>(text.size()) * halfWidth;
  coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  GlyphRequest req;
  req.face = FaceIdFor(st, face);
  req.width = 2 * halfWidth;
  req.height = height;
  req.bold = weight >= 700;
  GlyphCell cell;
  // Two bytes a cell: a two-byte character, or two half-width ones (a lone last byte with a blank).
  for (size_t i = 0; i < text.size(); i += 2) {
    req.first = static_cast<unsigned char>(text[i]);
    req.second = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : ' ';
    RasterizeCell(st, req, cell);
    const int left = static_cast<int>(i) * halfWidth;
    const int copy = std::min(req.width, width - left);
    for (int y = 0; y < height; ++y) {
      std::copy_n(cell.coverage.begin() + static_cast<ptrdiff_t>(y) * req.width, copy,
                  coverage.begin() + static_cast<ptrdiff_t>(y) * width + left);
    }
  }
}

void ReloadWindowImage(EngineState& st) {
  TextWindow& w = st.text.window;
  if (w.colour != -1 || w.imageTag.empty()) return;
  w.image.tag.clear();  // read the file again, whatever the picture cache holds
  LoadSpriteImageJ(st, w.image, w.imageTag);
}

Sprite* WindowImage(EngineState& st) {
  TextWindow& w = st.text.window;
  return w.colour == -1 && w.image.HasSurface() ? &w.image : nullptr;
}

void WindowRectInclusive(EngineState& st, int& left, int& top, int& right, int& bottom) {
  const TextWindow& w = st.text.window;
  left = w.left, top = w.top, right = w.right, bottom = w.bottom;
}

}  // namespace talemill
