#pragma once
// Glyphs: a character is drawn on/off at three times the cell size and reduced by a fixed 3x3
// filter (centre 4, edges 2, corners 1, sum >> 4) to a coverage cell. Cells are cached by face,
// size, weight, direction and character.
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text_state.h"

namespace talemill {

struct EngineState;

// floor(a * b / 255) for bytes a and b, the engine's multiply table.
inline int Mul255(int a, int b) {
  const int x = a * b;
  return (x + 1 + (x >> 8)) >> 8;
}

// The largest glyph cell the rasteriser accepts.
constexpr int kMaxGlyphSize = 1024;

struct GlyphRequest {
  int face = -1;  // from FaceIdFor
  int width = 0, height = 0;
  bool bold = false;
  bool vertical = false;
  unsigned char first = 0, second = 0;  // a two-byte character, or two half-width bytes
};

// Starts the font back end on first use; false when there is none (glyphs then draw nothing).
bool EnsureFonts(EngineState& st);

// The face id for a face name (Shift-JIS, a leading '@' ignored): a font file of that name in
// the game folder (or a host path) when there is one, else the installed face; -1 when none.
int FaceIdFor(EngineState& st, std::string_view face);
// The face id of a font file given by host path; -1 when it is not a font.
int FaceIdForFile(EngineState& st, const std::string& hostPath);

// Reduces w x h cells from `sub` (3w x 3h sub-pixels of 0 or 255, `stride` bytes a row).
void ReduceSubPixels(const uint8_t* sub, int stride, int w, int h, uint8_t* out);

// Fills the per-byte rows of a cell from its coverage (for cells built by hand).
void ExpandCell(GlyphCell& cell);

// Draws and reduces one cell without the cache.
void RasterizeCell(EngineState& st, const GlyphRequest& req, GlyphCell& out);

// The same at the cell size without the filter: every pixel fully on or off (plain text).
void RasterizePlainCell(EngineState& st, const GlyphRequest& req, GlyphCell& out);

// The cached cell (drawn on first use).
GlyphCell& CachedGlyph(EngineState& st, const GlyphRequest& req);

}  // namespace talemill
