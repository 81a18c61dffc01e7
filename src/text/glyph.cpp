/*
 * Turns one text cell, holding a double-byte character or two half-width ones, into coverage bytes
 * and the per-row tables made from them. CachedGlyph serves repeated cells: on a miss
 * RasterizeCell draws at three times the size, shrinks the result with a weighted filter and
 * expands it. RasterizePlainCell takes the same path at single size, without filter or cache. The
 * font engine, the cache and the scratch buffer are shared through st.text.
 */
#include "text/glyph.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/sjis.h"
#include "platform/font.h"

namespace talemill {

namespace {

// Past this many cells the cache starts again rather than grow without bound.
constexpr size_t kGlyphCacheLimit = 4096;

// Each field has its own bits, so different requests get different keys as long as the face fits
// in 16 bits and the sizes in 11. The character bytes fill the low 16: 0x82 and 0xA0 give 0x82A0.
uint64_t GlyphCacheKey(const GlyphRequest& r) {
  return static_cast<uint64_t>(r.face & 0xFFFF) << 48 | static_cast<uint64_t>(r.width & 0x7FF) << 37 |
         static_cast<uint64_t>(r.height & 0x7FF) << 26 | static_cast<uint64_t>(r.bold) << 25 |
         static_cast<uint64_t>(r.vertical) << 24 | static_cast<uint64_t>(r.first) << 8 | r.second;
}

}  // namespace

// If creating the engine fails, the pointer stays null and the next call tries again.
bool EnsureFonts(EngineState& st) {
  if (!st.text.fonts) st.text.fonts = platform::CreateFontEngine();
  return st.text.fonts != nullptr;
}

// The -1 given without an engine can be used as a face: Drawable refuses negative ids, so such
// cells come out blank.
int FaceIdForFile(EngineState& st, const std::string& hostPath) {
  if (!EnsureFonts(st)) return -1;
  return platform::OpenFontFile(*st.text.fonts, hostPath);
}

void ReduceSubPixels(const uint8_t* sub, int stride, int w, int h, uint8_t* out) {
  for (int j = 0; j < h; ++j) {
    const uint8_t* r0 = sub + static_cast<ptrdiff_t>(3 * j) * stride;
    const uint8_t* r1 = r0 + stride;
    const uint8_t* r2 = r1 + stride;
    uint8_t* o = out + static_cast<ptrdiff_t>(j) * w;
    for (int i = 0, s = 0; i < w; ++i, s += 3) {
      // The nine weights add up to 16, hence the shift by 4. Nine samples of 255 give 4080 >> 4 =
      // 255; the centre alone gives 1020 >> 4 = 63.
      const int sum = r0[s] + 2 * r0[s + 1] + r0[s + 2] + 2 * r1[s] + 4 * r1[s + 1] + 2 * r1[s + 2] + r2[s] +
                      2 * r2[s + 1] + r2[s + 2];
      o[i] = static_cast<uint8_t>(sum >> 4);
    }
  }
}

void ExpandCell(GlyphCell& cell) {
  const size_t rowBytes = static_cast<size_t>(cell.width) * 3 + 3;
  const size_t rows = static_cast<size_t>(std::max(0, cell.height));
  // resize does not clear old bytes when a cell is filled again, but the loop below writes every
  // one: 3 of padding and 3 per pixel, 75 for a width of 24.
  cell.keep3.resize(rowBytes * rows);
  cell.rowFirst.assign(rows, 0);
  cell.rowEnd.assign(rows, 0);
  cell.premulColour = -1;
  for (size_t j = 0; j < rows; ++j) {
    const uint8_t* row = cell.coverage.data() + j * cell.width;
    uint8_t* keep = cell.keep3.data() + j * rowBytes;
    // The padding stands for an uncovered pixel to the left of column 0, so pixel i starts at byte
    // 3 * i + 3.
    keep[0] = keep[1] = keep[2] = 255;
    int first = cell.width, last = -1;
    for (int i = 0; i < cell.width; ++i) {
      const uint8_t c = row[i];
      if (c) first = std::min(first, i), last = i;
      keep[3 * i + 3] = keep[3 * i + 4] = keep[3 * i + 5] = static_cast<uint8_t>(255 - c);
    }
    // A covered pixel changes itself and, through the edge shadow, its right neighbour.
    cell.rowFirst[j] = last < 0 ? 0 : first;
    // rowEnd is exclusive: if the last covered pixel is 5 it is 7, which takes in pixel 6, and it
    // stops at the cell's width. An empty row gets 0 and 0, so there is nothing to walk.
    cell.rowEnd[j] = last < 0 ? 0 : std::min(cell.width, last + 2);
  }
}

namespace {

// Draws the cell's characters as on/off pixels at `scale` times the cell size into `sub`.
void DrawCellCharacters(EngineState& st, const GlyphRequest& req, int scale, std::vector<uint8_t>& sub) {
  const int subW = scale * req.width, subH = scale * req.height;
  // Zeroed on each use, as the buffer may still hold the last cell drawn.
  sub.assign(static_cast<size_t>(subW) * subH, 0);
  platform::MonoTarget target{sub.data(), subW, subH, subW};
  // A lead byte and its trail form one character; otherwise the two bytes are two half-width
  // characters in the one cell (a NUL second byte draws nothing).
  unsigned codes[2] = {req.first, req.second};
  int count = 2;
  if (IsSjisLead(req.first)) {
    codes[0] = static_cast<unsigned>(req.first) << 8 | req.second;
    count = 1;
  }
  int pen = 0;
  for (int k = 0; k < count; ++k) {
    if (codes[k] == 0) break;
    const char32_t ch = platform::Cp932ToUnicode(*st.text.fonts, codes[k]);
    // A code with no Unicode counterpart is skipped without moving the pen, whereas a zero code
    // above ends the cell.
    if (ch == 0) continue;
    const int x = req.vertical ? 0 : pen, y = req.vertical ? pen : 0;
    const int advance = platform::DrawMonoGlyph(*st.text.fonts, req.face, ch, subW, subH, req.vertical, x, y, target);
    // Bold is a second strike one drawn pixel to the right: a third of a cell pixel at scale 3, a
    // whole one at scale 1.
    if (req.bold) platform::DrawMonoGlyph(*st.text.fonts, req.face, ch, subW, subH, req.vertical, x + 1, y, target);
    pen += advance;
  }
}

bool Drawable(EngineState& st, const GlyphRequest& req) {
  return req.width > 0 && req.height > 0 && req.width <= kMaxGlyphSize && req.height <= kMaxGlyphSize &&
         req.face >= 0 && EnsureFonts(st);
}

}  // namespace

void RasterizeCell(EngineState& st, const GlyphRequest& req, GlyphCell& out) {
  out.width = req.width;
  out.height = req.height;
  out.coverage.assign(static_cast<size_t>(std::max(0, req.width)) * std::max(0, req.height), 0);
  // When nothing can be drawn the coverage stays zero and ExpandCell still runs, so the caller
  // gets a blank cell with valid row tables.
  if (Drawable(st, req)) {
    std::vector<uint8_t>& sub = st.text.glyphs.subPixels;
    DrawCellCharacters(st, req, 3, sub);
    ReduceSubPixels(sub.data(), 3 * req.width, req.width, req.height, out.coverage.data());
  }
  ExpandCell(out);
}

void RasterizePlainCell(EngineState& st, const GlyphRequest& req, GlyphCell& out) {
  out.width = req.width;
  out.height = req.height;
  out.coverage.assign(static_cast<size_t>(std::max(0, req.width)) * std::max(0, req.height), 0);
  if (Drawable(st, req)) DrawCellCharacters(st, req, 1, out.coverage);
  ExpandCell(out);
}

GlyphCell& CachedGlyph(EngineState& st, const GlyphRequest& req) {
  auto& cells = st.text.glyphs.cells;
  const uint64_t key = GlyphCacheKey(req);
  if (auto it = cells.find(key); it != cells.end()) return it->second;
  // The 4097th different cell empties the whole cache, and references returned earlier die with
  // it. Use a returned cell before asking for the next one.
  if (cells.size() >= kGlyphCacheLimit) cells.clear();
  GlyphCell& cell = cells[key];
  RasterizeCell(st, req, cell);
  return cell;
}

}  // namespace talemill
