// Game makers' picture tools: Alpha pictures from black and white versions, cutting a picture
// into pieces, chaining pictures side by side, a font sheet and a neighbour-difference
// histogram. They read and write files in the game folder and change nothing on the screen
// (grptest shows its picture).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "graphics/alpha_from_bw.h"
#include "graphics/blend.h"
#include "graphics/bmp.h"
#include "graphics/command_handlers.h"
#include "graphics/loader.h"
#include "graphics/tool_files.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/readers.h"

namespace talemill {

namespace {

constexpr const char* kOutFolder = "out";
constexpr const char* kFontSheetCharacters = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'.?!+-=*/<>[]^\\%&$\":";

// Shared end of the bw2a commands. The folder is made only once there is a picture to put in it,
// so an empty result leaves the game folder as it was.
void WriteAlphaPicture(EngineState& st, const Surface& b, const Surface& w, bool trim, const std::string& outName) {
  Surface strip = AlphaFromBlackAndWhite(b, w);
  if (trim && !strip.Empty()) strip = TrimClear(strip);
  if (strip.Empty() || !MakeToolFolder(st, kOutFolder)) return;
  WriteBmpFile(st, std::string(kOutFolder) + "\\" + outName, strip);
}

// The result is 24-bit whatever the depth of `s`, and the fill covers the padding bytes of each
// row too.
Surface WhiteLike(const Surface& s) {
  Surface w;
  ResizeSurface(w, s.width, s.height, 24);
  std::fill(w.pixels.begin(), w.pixels.end(), 255);
  return w;
}

// The rectangle of `s` (24 or 8 bits) as a picture of its own.
Surface Piece(const Surface& s, int left, int top, int w, int h) {
  // Nothing is clipped: the caller must pass a rectangle that lies inside `s`. The palette goes
  // along because the bytes of an 8-bit piece are indices into it.
  Surface out;
  ResizeSurface(out, w, h, s.bitsPerPixel);
  out.palette = s.palette;
  const int bpp = s.bitsPerPixel / 8;
  for (int y = 0; y < h; ++y) std::memcpy(out.Row(y), s.Row(top + y) + left * bpp, static_cast<size_t>(w) * bpp);
  return out;
}

}  // namespace

// bw2a (`arg` 0) and bw2a2 (1, over pure white).
void CmdBw2a(EngineState& st, const CommandDef& cmd) {
  const StrBuf name = ReadString(st);
  Surface b, w;
  if (!ReadBmpFile(st, name + "_b.bmp", b)) return;
  // With `arg` 1 only the _b file has to exist; its white partner is made at the same size.
  if (cmd.arg == 1) {
    w = WhiteLike(b);
  } else if (!ReadBmpFile(st, name + "_w.bmp", w)) {
    return;
  }
  WriteAlphaPicture(st, b, w, true, name + ".bmp");
}

void CmdBw2a3(EngineState& st, const CommandDef&) {
  const StrBuf name = ReadString(st);
  Surface b, w;
  // Here the two versions share one name in the folders b and w, and the result is left untrimmed,
  // so it keeps its full size.
  if (!ReadBmpFile(st, "b\\" + name, b) || !ReadBmpFile(st, "w\\" + name, w)) return;
  WriteAlphaPicture(st, b, w, false, name);
}

void CmdBmpcut(EngineState& st, const CommandDef&) {
  const StrBuf tag = ReadString(st);
  ReadComma(st);
  const int columns = ReadNumber(st);
  ReadComma(st);
  const int rows = ReadNumber(st);
  Sprite picture;
  LoadSpriteImageJ(st, picture, tag);
  if (!picture.HasSurface()) return;
  const int w = picture.VisibleWidth(), h = picture.Height();
  // No piece narrower or lower than a pixel, and no division by a count of 0.
  if (columns <= 0 || rows <= 0 || columns > w || rows > h) return;
  // The division drops the remainder: 100 pixels in 3 columns give pieces of 33, and the last
  // pixel column is in none of them.
  const int pw = w / columns, ph = h / rows;
  // Pieces are cut from the current cell only, so its left edge is added to each column; a
  // negative cell counts as the first.
  const int cellX = std::max(picture.cell, 0) * picture.CellWidth();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      char index[32];
      // Column first, then row: column 2 of row 0 ends in "20".
      std::snprintf(index, sizeof index, "%d%d", c, r);
      WriteBmpFile(st, "_" + tag + index + ".bmp", Piece(picture.surface, cellX + c * pw, r * ph, pw, ph));
    }
  }
}

void CmdChainbmp(EngineState& st, const CommandDef&) {
  const StrBuf name = ReadString(st);
  Surface add;
  if (!ReadBmpFile(st, name, add)) return;
  Surface old;
  // out.bmp is both input and output, so repeated calls grow one strip to the right. With no
  // readable out.bmp, the added picture starts the strip.
  if (!ReadBmpFile(st, "out.bmp", old)) {
    WriteBmpFile(st, "out.bmp", add);
    return;
  }
  if (int64_t{old.width} + add.width > kMaxPictureSide) return;  // no picture wider than the loader takes
  Surface chained;
  // The height is that of the added picture: 100 x 50 followed by 40 x 60 gives 140 x 60. Rows are
  // matched from the top, and a taller old picture loses its lower rows.
  ResizeSurface(chained, old.width + add.width, add.height, 24);
  for (int y = 0; y < add.height; ++y) {
    uint8_t* d = chained.Row(y);
    if (y < old.height) std::memcpy(d, old.Row(y), static_cast<size_t>(old.width) * 3);
    std::memcpy(d + old.width * 3, add.Row(y), static_cast<size_t>(add.width) * 3);
  }
  WriteBmpFile(st, "out.bmp", chained);
}

void CmdFont2bmp(EngineState& st, const CommandDef&) {
  const StrBuf face = ReadString(st);
  ReadComma(st);
  const int w = ReadNumber(st);
  ReadComma(st);
  const int h = ReadNumber(st);
  const std::string text = kFontSheetCharacters;
  // Computed in 64 bits because w comes straight from the script and could overflow an int when
  // multiplied by the number of characters.
  const int64_t sheetWidth = int64_t{w} * static_cast<int64_t>(text.size());
  if (w <= 0 || h <= 0 || sheetWidth > kMaxPictureSide || h > kMaxPictureSide || !st.graphics.textLayer.textCoverage) return;
  std::vector<uint8_t> coverage;
  st.graphics.textLayer.textCoverage(st, face, text, w, h, 100, coverage);
  // The loop below reads sheetWidth bytes for each of h rows, so any other size has to stop here.
  if (coverage.size() != static_cast<size_t>(sheetWidth) * static_cast<size_t>(h)) return;  // a size the font cannot draw
  Surface sheet;
  ResizeSurface(sheet, static_cast<int>(sheetWidth), h, 24);
  for (int y = 0; y < h; ++y) {
    uint8_t* d = sheet.Row(y);
    const uint8_t* c = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(sheetWidth);
    // One coverage byte goes to all three channels, which gives grey levels from black at 0 to
    // white at 255.
    for (int x = 0; x < sheetWidth; ++x, d += 3) d[0] = d[1] = d[2] = c[x];
  }
  WriteBmpFile(st, "testfont.bmp", sheet);
}

void CmdGrptest(EngineState& st, const CommandDef&) {
  const StrBuf tag = ReadString(st);
  Sprite picture;
  LoadSpriteImageJ(st, picture, tag);
  if (!picture.HasSurface()) return;
  // `picture` is local to this command, so these settings reach no sprite slot.
  picture.transMode = TransMode::Copy;
  picture.alpha = -1;
  DrawSprite(st, picture, st.graphics.screen.surface, nullptr, 0, 0);
  if (st.platform) st.platform->Present();
  // Differences right minus left of each channel's neighbours, -255 ... 255.
  std::vector<int64_t> counts(512, 0);
  const Surface s = To24(picture.surface);
  // The smaller width keeps the reads inside the row. A picture one pixel wide has no neighbours
  // and yields no counts.
  const int w = std::min(picture.VisibleWidth(), s.width);
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* p = s.Row(y);
    for (int x = 0; x + 1 < w; ++x) {
      for (int c = 0; c < 3; ++c) ++counts[static_cast<size_t>(p[(x + 1) * 3 + c] - p[x * 3 + c] + 255)];
    }
  }
  std::string out = "\"" + tag + "\" 解析結果\n";
  // The last step, 256, looks at index 511, which no difference reaches, so it prints nothing.
  // Differences that never occur are left out of the list.
  for (int d = -255; d <= 256; ++d) {
    const int64_t n = d + 255 < 512 ? counts[static_cast<size_t>(d + 255)] : 0;
    if (n == 0) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%d = %lld\n", d, static_cast<long long>(n));
    out += line;
  }
  WriteToolFile(st, "out.txt", out);
}

}  // namespace talemill
