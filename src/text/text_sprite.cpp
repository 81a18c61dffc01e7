#include "text/text_sprite.h"

#include <algorithm>
#include <cstdlib>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "text/glyph.h"
#include "text/text_draw.h"

namespace talemill {

namespace {

constexpr int kMaxColours = 11;
constexpr int kMaxSpriteWidth = 16384;  // a strip wider than this is cut
constexpr int kMaxSpriteHeight = 16384;

struct SpriteText {
  int glyphWidth = 0, glyphHeight = 0, step = 0;
  bool bold = false;
  ShadowStyle shadow;
  int face = -1;
  int kind = 0;  // 0 anti-aliased, 1 plain, 2 outlined
  int columns = 0, rows = 0, lineStep = 0;  // lines of a text sprite; columns 0: one line
};

// Draws the text into the cell whose left edge is `left`; colour -1 draws the mask (black text
// on white).
void RasterizeText(EngineState& st, Surface& target, int left, int cellWidth, const std::string& text, int colour,
                   const SpriteText& f) {
  const int height = target.height;
  if (colour == -1) {
    for (int y = 0; y < height; ++y) std::fill_n(target.Row(y) + 3 * left, 3 * cellWidth, 255);
  }
  const int ink = colour == -1 ? 0 : colour;
  Surface cell;
  ResizeSurface(cell, cellWidth, height, 24);
  for (int y = 0; y < height; ++y) std::copy_n(target.Row(y) + 3 * left, 3 * cellWidth, cell.Row(y));
  GlyphRequest req;
  req.face = f.face;
  req.width = f.glyphWidth;
  req.height = f.glyphHeight;
  req.bold = f.bold;
  int64_t x = 0, top = 0;
  int column = 0, row = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char a = static_cast<unsigned char>(text[i]);
    if (a == ' ' || a == '\t') {
      ++i;
      continue;
    }
    // A lone last byte ends the text rather than pairing with the terminator.
    if (i + 1 >= text.size()) break;
    req.first = a;
    req.second = static_cast<unsigned char>(text[i + 1]);
    i += 2;
    if (f.columns > 0 && column == f.columns) {  // the line is full: the next one begins
      column = 0, x = 0;
      top += f.lineStep;
      if (++row >= f.rows) break;
    }
    ++column;
    if (x < cellWidth && top < height) {
      const int cx = static_cast<int>(x), cy = static_cast<int>(top);
      if (f.kind == 0) {
        BlendCell(CachedGlyph(st, req), cx, cy, ink, f.shadow, cell, nullptr);
      } else {
        // Plain and outlined text use the font at the cell size, without anti-aliasing.
        GlyphCell plain;
        RasterizePlainCell(st, req, plain);
        if (f.kind == 2) {
          for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) BlendCell(plain, cx + dx, cy + dy, 0, {}, cell, nullptr);
          BlendCell(plain, cx + 1, cy + 1, ink, {}, cell, nullptr);
        } else {
          BlendCell(plain, cx, cy, ink, {}, cell, nullptr);
        }
      }
    }
    x += f.step;
  }
  for (int y = 0; y < height; ++y) std::copy_n(cell.Row(y), 3 * cellWidth, target.Row(y) + 3 * left);
}

bool GlyphSizeUsable(const SpriteText& f) {
  return f.glyphWidth > 0 && f.glyphHeight > 0 && f.glyphWidth <= kMaxGlyphSize && f.glyphHeight <= kMaxGlyphSize &&
         f.step >= 0;
}

struct CellSize {
  int64_t width = 0, height = 0;
};

// A `:s` tag: one line as long as the text.
CellSize TagCell(EngineState& st, const StringSpriteRequest& req, SpriteText& f) {
  const TextState& t = st.text;
  const SpriteFont& sf = t.spriteFont;
  const bool spriteFontSet = sf.glyphWidth != -1;
  f.glyphWidth = spriteFontSet ? sf.glyphWidth : t.window.glyphWidth;
  f.glyphHeight = spriteFontSet ? sf.glyphHeight : t.window.glyphHeight;
  f.step = spriteFontSet ? sf.xStep : t.window.xStep;
  if (req.hasSize) {
    // The request's spacing is the gap between glyphs: characters advance by width + gap.
    f.glyphWidth = req.glyphWidth, f.glyphHeight = req.glyphHeight;
    f.step = static_cast<int>(std::clamp<int64_t>(int64_t{req.glyphWidth} + req.spacing, -kMaxSpriteWidth, kMaxSpriteWidth));
  }
  f.bold = (spriteFontSet ? sf.bold : t.window.bold) != 0;
  const bool shadow = (spriteFontSet ? sf.shadow : t.window.shadow) != 0;
  f.shadow = {shadow, t.offsetShadow, t.shadowDx, t.shadowDy};
  f.face = FaceIdFor(st, spriteFontSet ? sf.face : t.pageFace);
  // Only a positive offset widens the cell when the sizes come from the settings.
  const int dx = req.hasSize ? f.shadow.dx : std::max(0, f.shadow.dx);
  const int dy = req.hasSize ? f.shadow.dy : std::max(0, f.shadow.dy);
  CellSize c;
  c.width = static_cast<int64_t>(req.text.size() / 2) * f.step + std::max(0, f.glyphWidth - f.step);
  if (shadow) c.width += t.offsetShadow ? dx : 1;
  c.height = f.glyphHeight + (shadow && t.offsetShadow ? dy : 0);
  if (f.kind == 2) c.width += 2, c.height += 2;
  return c;
}

// strsp, logsp, logsp2: the layout's lines, whatever text is in them. The sizes not given are
// the text window's; the face is the one `spfont` set, else the page face.
CellSize LayoutCell(EngineState& st, const TextSpriteLayout& l, SpriteText& f) {
  const TextState& t = st.text;
  const TextWindow& w = t.window;
  f.columns = l.hasGrid ? l.columns : w.columns;
  f.rows = l.hasGrid ? l.rows : w.rows;
  f.glyphWidth = l.hasSteps ? l.glyphWidth : w.glyphWidth;
  f.glyphHeight = l.hasSteps ? l.glyphHeight : w.glyphHeight;
  f.step = l.hasSteps ? l.xStep : w.xStep;
  f.lineStep = l.hasSteps ? l.yStep : w.yStep;
  f.bold = l.hasLook ? l.bold : w.bold != 0;
  const bool shadow = l.hasLook ? l.shadow : w.shadow != 0;
  f.shadow = {shadow, t.offsetShadow, t.shadowDx, t.shadowDy};
  f.face = FaceIdFor(st, t.spriteFont.glyphWidth != -1 ? t.spriteFont.face : t.pageFace);
  CellSize c;
  c.width = int64_t{std::max(f.columns, 0)} * f.step + std::max(0, f.glyphWidth - f.step);
  c.height = int64_t{std::max(f.rows, 0)} * f.lineStep + std::max(0, f.glyphHeight - f.lineStep);
  if (shadow && t.offsetShadow) {
    c.width += std::abs(int64_t{t.shadowDx});
    c.height += std::abs(int64_t{t.shadowDy});
  } else if (shadow) {
    c.width += 1;
  }
  c.width += 2, c.height += 2;
  return c;
}

}  // namespace

void BuildStringSprite(EngineState& st, Sprite& s, const StringSpriteRequest& req) {
  SpriteText f;
  f.kind = std::clamp(st.input.choice.mojiType, 0, 2);  // `mojitype` unless the tag names a style
  if (req.hasStyle) f.kind = std::clamp(req.style, 0, 2);
  const CellSize cell = req.layout.on ? LayoutCell(st, req.layout, f) : TagCell(st, req, f);
  ReleaseSurface(s);
  if (!GlyphSizeUsable(f) || (req.layout.on && f.lineStep < 0)) return;

  std::vector<int> colours;
  for (uint32_t c : req.colours) {
    if (static_cast<int>(c) == -1 || colours.size() >= kMaxColours) break;
    colours.push_back(static_cast<int>(c & 0xFFFFFF));
  }
  if (colours.empty()) colours.push_back(0xFFFFFF);
  const int n = static_cast<int>(colours.size());
  const int width = static_cast<int>(std::clamp<int64_t>(cell.width, 1, kMaxSpriteWidth / (2 * n)));
  const int height = static_cast<int>(std::clamp<int64_t>(cell.height, 1, kMaxSpriteHeight));
  ResizeSurface(s.surface, 2 * n * width, height, 24);
  const std::string text(req.text);
  for (int j = 0; j < n; ++j) {
    RasterizeText(st, s.surface, 2 * j * width, width, text, colours[static_cast<size_t>(j)], f);
    RasterizeText(st, s.surface, 2 * j * width + width, width, text, -1, f);
  }
}

}  // namespace talemill
