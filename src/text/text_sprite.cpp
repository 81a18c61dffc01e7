#include "text/text_sprite.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "text/glyph.h"
#include "text/text_draw.h"

namespace talemill {

namespace {

constexpr int kMaxColours = 11;
constexpr int kMaxSpriteWidth = 16384;  // a strip wider than this is cut

struct SpriteText {
  int glyphWidth = 0, glyphHeight = 0, step = 0;
  bool bold = false;
  ShadowStyle shadow;
  int face = -1;
  int kind = 0;  // 0 anti-aliased, 1 plain, 2 outlined
};

// Draws the lines of text into the cell whose left edge is `left`, line k at y = k x yStep;
// colour -1 draws the mask (black text on white).
void RasterizeLines(EngineState& st, Surface& target, int left, int cellWidth, const std::vector<std::string>& lines,
                    int yStep, int colour, const SpriteText& f) {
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
  for (size_t line = 0; line < lines.size(); ++line) {
  const std::string& text = lines[line];
  const int y = static_cast<int>(line) * yStep;
  int x = 0;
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
    if (x < cellWidth) {
      if (f.kind == 0) {
        BlendCell(CachedGlyph(st, req), x, y, ink, f.shadow, cell, nullptr);
      } else {
        // Plain and outlined text use the font at the cell size, without anti-aliasing.
        GlyphCell plain;
        RasterizePlainCell(st, req, plain);
        if (f.kind == 2) {
          for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) BlendCell(plain, x + dx, y + dy, 0, {}, cell, nullptr);
          BlendCell(plain, x + 1, y + 1, ink, {}, cell, nullptr);
        } else {
          BlendCell(plain, x, y, ink, {}, cell, nullptr);
        }
      }
    }
    x += f.step;
  }
  }
  for (int y = 0; y < height; ++y) std::copy_n(cell.Row(y), 3 * cellWidth, target.Row(y) + 3 * left);
}

void RasterizeText(EngineState& st, Surface& target, int left, int cellWidth, const std::string& text, int colour,
                   const SpriteText& f) {
  RasterizeLines(st, target, left, cellWidth, {text}, 0, colour, f);
}

// The text in lines of at most `columns` characters (a character is two bytes; a half-width
// blank or tab takes no place), at most `rows` lines.
std::vector<std::string> LayOutLines(std::string_view text, int columns, int rows) {
  std::vector<std::string> lines(1);
  int used = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char a = static_cast<unsigned char>(text[i]);
    if (a == ' ' || a == '\t') {
      lines.back().push_back(static_cast<char>(a));
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) break;
    if (used == columns) {
      if (static_cast<int>(lines.size()) == rows) break;
      lines.emplace_back();
      used = 0;
    }
    lines.back().append(text.substr(i, 2));
    i += 2;
    ++used;
  }
  return lines;
}

// `strsp`: a block of lines, each cell columns x step by rows x step, plus what a glyph wider
// than its step and the shadow need, plus a pixel all round.
void BuildTextBlock(EngineState& st, Sprite& s, const StringSpriteRequest& req, SpriteText f, const std::vector<int>& colours) {
  const TextState& t = st.text;
  if (req.columns <= 0 || req.rows <= 0 || req.yStep <= 0) return;
  f.bold = req.bold != 0;
  const bool shadow = req.shadow != 0;
  f.shadow = {shadow, t.offsetShadow, t.shadowDx, t.shadowDy};
  const int64_t columns = std::min(req.columns, kMaxSpriteWidth), rows = std::min(req.rows, kMaxSpriteWidth);
  int64_t width = columns * f.step + std::max(0, f.glyphWidth - f.step);
  int64_t height = rows * req.yStep + std::max(0, f.glyphHeight - req.yStep);
  if (shadow && t.offsetShadow) {
    width += std::abs(t.shadowDx), height += std::abs(t.shadowDy);
  } else if (shadow) {
    width += 1;
  }
  width += 2, height += 2;
  const int n = static_cast<int>(colours.size());
  const int w = static_cast<int>(std::clamp<int64_t>(width, 1, kMaxSpriteWidth / (2 * n)));
  const int h = static_cast<int>(std::clamp<int64_t>(height, 1, kMaxSpriteWidth));
  ResizeSurface(s.surface, 2 * n * w, h, 24);
  const std::vector<std::string> lines = LayOutLines(req.text, static_cast<int>(columns), static_cast<int>(rows));
  for (int j = 0; j < n; ++j) {
    RasterizeLines(st, s.surface, 2 * j * w, w, lines, req.yStep, colours[static_cast<size_t>(j)], f);
    RasterizeLines(st, s.surface, 2 * j * w + w, w, lines, req.yStep, -1, f);
  }
}

}  // namespace

void BuildStringSprite(EngineState& st, Sprite& s, const StringSpriteRequest& req) {
  const TextState& t = st.text;
  const SpriteFont& sf = t.spriteFont;
  const bool spriteFontSet = sf.glyphWidth != -1;
  SpriteText f;
  f.glyphWidth = spriteFontSet ? sf.glyphWidth : t.window.glyphWidth;
  f.glyphHeight = spriteFontSet ? sf.glyphHeight : t.window.glyphHeight;
  f.step = spriteFontSet ? sf.xStep : t.window.xStep;
  if (req.hasSize) {
    // The request's spacing is the gap between glyphs: characters advance by width + gap.
    f.glyphWidth = req.glyphWidth, f.glyphHeight = req.glyphHeight;
    f.step = static_cast<int>(std::clamp<int64_t>(int64_t{req.glyphWidth} + req.spacing, -kMaxSpriteWidth, kMaxSpriteWidth));
  }
  f.kind = std::clamp(st.input.choice.mojiType, 0, 2);  // `mojitype` unless the tag names a style
  if (req.hasStyle) f.kind = std::clamp(req.style, 0, 2);
  f.bold = (spriteFontSet ? sf.bold : t.window.bold) != 0;
  const bool shadow = (spriteFontSet ? sf.shadow : t.window.shadow) != 0;
  f.shadow = {shadow, t.offsetShadow, t.shadowDx, t.shadowDy};
  f.face = FaceIdFor(st, spriteFontSet ? sf.face : t.pageFace);
  ReleaseSurface(s);
  if (f.glyphWidth <= 0 || f.glyphHeight <= 0 || f.glyphWidth > kMaxGlyphSize || f.glyphHeight > kMaxGlyphSize ||
      f.step < 0) {
    return;
  }

  std::vector<int> colours;
  for (uint32_t c : req.colours) {
    if (static_cast<int>(c) == -1 || colours.size() >= kMaxColours) break;
    colours.push_back(static_cast<int>(c & 0xFFFFFF));
  }
  if (colours.empty()) colours.push_back(0xFFFFFF);
  if (req.rows > 0) {
    BuildTextBlock(st, s, req, f, colours);
    return;
  }
  // Only a positive offset widens the cell when the sizes come from the settings.
  const int dx = req.hasSize ? f.shadow.dx : std::max(0, f.shadow.dx);
  const int dy = req.hasSize ? f.shadow.dy : std::max(0, f.shadow.dy);
  const int64_t characters = static_cast<int64_t>(req.text.size() / 2);
  int width = static_cast<int>(std::min<int64_t>(characters * f.step, kMaxSpriteWidth)) + std::max(0, f.glyphWidth - f.step);
  if (shadow) width += t.offsetShadow ? dx : 1;
  int height = f.glyphHeight + (shadow && t.offsetShadow ? dy : 0);
  if (f.kind == 2) width += 2, height += 2;
  const int n = static_cast<int>(colours.size());
  width = std::clamp(width, 1, kMaxSpriteWidth / (2 * n));
  height = std::max(height, 1);
  ResizeSurface(s.surface, 2 * n * width, height, 24);
  const std::string text(req.text);
  for (int j = 0; j < n; ++j) {
    RasterizeText(st, s.surface, 2 * j * width, width, text, colours[static_cast<size_t>(j)], f);
    RasterizeText(st, s.surface, 2 * j * width + width, width, text, -1, f);
  }
}

}  // namespace talemill
