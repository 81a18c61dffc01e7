/*
 * Paints progress bars and small numeric fields straight onto a 24-bit surface, inside a rectangle
 * the caller asks to refresh. DrawOverlays goes through the bars first and the numbers second, so
 * a number lies over a bar it shares pixels with. Rectangles include their right and bottom edges
 * throughout, and x == -1 marks an unused slot.
 */
#include "graphics/overlays.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "graphics/blend.h"

namespace talemill {

namespace {

// The face number displays are drawn with, the fixed-pitch gothic.
constexpr const char* kNumberFace = "ＭＳ ゴシック";

// Limits a 64-bit coordinate to the int range, so a position plus a large size sticks at the limit
// instead of wrapping to the other side.
int Edge(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Meets(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Narrows `a` in place; after a false result its edges are crossed and it must not be drawn.
bool Cut(Rect& a, const Rect& b) {
  a.left = std::max(a.left, b.left), a.top = std::max(a.top, b.top);
  a.right = std::min(a.right, b.right), a.bottom = std::min(a.bottom, b.bottom);
  return a.left <= a.right && a.top <= a.bottom;
}

void DrawNumber(EngineState& st, const NumberDisplay& n, Surface& target, const Rect& r) {
  if (n.digitWidth <= 0 || n.digitHeight <= 0 || !st.graphics.textLayer.textCoverage) return;
  // The field is three digits wide; a longer number is cut at its edge.
  Rect field{n.x, n.y, Edge(int64_t{n.x} + 3 * int64_t{n.digitWidth} - 1), Edge(int64_t{n.y} + n.digitHeight - 1)};
  if (!Cut(field, r)) return;
  char text[16];
  // Pads to three characters, so 7 is drawn right-aligned after two blanks.
  std::snprintf(text, sizeof text, "%3d", n.value);
  std::vector<uint8_t> coverage;
  st.graphics.textLayer.textCoverage(st, kNumberFace, text, n.digitWidth, n.digitHeight, 400, coverage);
  // The row stride of the whole text, not of the field: 12345 at digit width 10 has rows of 50
  // bytes, of which the field shows the first 30.
  const int64_t width = static_cast<int64_t>(std::char_traits<char>::length(text)) * n.digitWidth;
  if (coverage.size() != static_cast<size_t>(width) * static_cast<size_t>(n.digitHeight)) return;  // too large to draw
  const unsigned cb = n.colour & 0xFF, cg = (n.colour >> 8) & 0xFF, cr = (n.colour >> 16) & 0xFF;
  for (int y = field.top; y <= field.bottom; ++y) {
    const uint8_t* cov = coverage.data() + static_cast<size_t>(y - n.y) * static_cast<size_t>(width);
    uint8_t* d = target.Row(y) + field.left * 3;
    for (int x = field.left; x <= field.right; ++x, d += 3) {
      const unsigned c = cov[x - n.x];
      if (c == 0) continue;
      d[0] = static_cast<uint8_t>(std::min(255u, unsigned{Mul(d[0], 255 - c)} + Mul(cb, c)));
      d[1] = static_cast<uint8_t>(std::min(255u, unsigned{Mul(d[1], 255 - c)} + Mul(cg, c)));
      d[2] = static_cast<uint8_t>(std::min(255u, unsigned{Mul(d[2], 255 - c)} + Mul(cr, c)));
    }
  }
}

}  // namespace

bool BarFill(const Bar& bar, Rect& out) {
  if (bar.x == -1 || bar.maximum == 0 || bar.width <= 0 || bar.height <= 0) return false;
  // A value past the maximum fills the bar and no more: the bar's own rectangle is what a
  // change marks dirty.
  const int64_t drawn = std::min<int64_t>(int64_t{bar.width} * bar.value / bar.maximum, bar.width);
  if (drawn <= 0) return false;
  out = Rect{bar.x, bar.y, Edge(int64_t{bar.x} + drawn - 1), Edge(int64_t{bar.y} + bar.height - 1)};
  return true;
}

void DrawOverlays(EngineState& st, Surface& target, const Rect& r) {
  GraphicsState& g = st.graphics;
  Rect clip = r;
  if (target.bitsPerPixel != 24 || !ClipToSurface(target, clip)) return;
  for (const Bar& bar : g.bars) {
    Rect fill;
    if (BarFill(bar, fill) && Cut(fill, clip)) FillRect(target, fill, bar.colour);
  }
  for (const NumberDisplay& n : g.numbers) {
    if (n.x == -1) continue;
    // A coarse test, one digit wider than the field; DrawNumber makes the exact cut.
    const Rect area{n.x, n.y, Edge(int64_t{n.x} + 4 * int64_t{n.digitWidth}), Edge(int64_t{n.y} + n.digitHeight)};
    if (Meets(area, clip)) DrawNumber(st, n, target, clip);
  }
}

void ClearOverlays(EngineState& st) {
  for (Bar& bar : st.graphics.bars) bar.x = -1;
  for (NumberDisplay& n : st.graphics.numbers) n.x = -1;
}

}  // namespace talemill
