/*
 * Checks how a glyph becomes a cell of coverage values, from the arithmetic up. The first tests
 * feed hand-made 3 x 3 sub-pixel blocks to the filter and need no font. The GlyphFont tests
 * rasterize real characters from a pinned font and compare amounts of ink or the rows and columns
 * it falls in, not exact pixels, before the last one checks that the cache hands out the same
 * cells.
 */
#include "text/glyph.h"

#include <gtest/gtest.h>

#include <numeric>

#include "core/engine_state.h"
#include "text_test_fonts.h"

namespace talemill {
namespace {

// Goes through all 65536 pairs, since blending relies on the exact rounding down: 128 * 127 / 255
// is 63.75 and must give 63.
TEST(Glyph, MultiplyIsFloorOfProductOver255) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) ASSERT_EQ(Mul255(a, b), a * b / 255) << a << " " << b;
  }
}

TEST(Glyph, FilterWeightsCentreEdgesAndCorners) {
  struct Case {
    const char* pattern;  // 3 x 3 sub-pixels, row by row, '#' on
    int coverage;
  };
  // The weights are 4 for the centre, 2 for an edge and 1 for a corner, 16 in all, so a full block
  // gives 16 * 255 >> 4 = 255 and never overflows a byte.
  const Case cases[] = {
      {"...""...""...", 0},
      {"###""###""###", 255},
      {"..."".#.""...", 63},   // 4 * 255 >> 4
      {".#.""...""...", 31},   // an edge: 2 * 255 >> 4
      {"#..""...""...", 15},   // a corner
      {".#.""###"".#.", 191},  // centre and the four edges: 12 * 255 >> 4
      {"#.#""...""#.#", 63},   // four corners
  };
  for (const Case& c : cases) {
    uint8_t sub[9];
    for (int k = 0; k < 9; ++k) sub[k] = c.pattern[k] == '#' ? 255 : 0;
    uint8_t out = 0;
    ReduceSubPixels(sub, 3, 1, 1, &out);
    EXPECT_EQ(out, c.coverage) << c.pattern;
  }
}

TEST(Glyph, FilterReadsTheBlockOfEachCell) {
  // 2 x 1 cells: only the second block is lit.
  uint8_t sub[18] = {};
  // Lights columns 3 to 5 of the six-wide rows; a filter that reached into the neighbouring block
  // would leave something in out[0].
  for (int r = 0; r < 3; ++r) {
    for (int c = 3; c < 6; ++c) sub[r * 6 + c] = 255;
  }
  uint8_t out[2] = {};
  ReduceSubPixels(sub, 6, 2, 1, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 255);
}

class GlyphFont : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test rasterizes with face
    // -1.
    face_ = FaceIdForFile(st_, test::kGothicFontFile);
    ASSERT_GE(face_, 0) << "the pinned font file is missing";
  }
  GlyphRequest Request(const char* ch, bool bold = false, bool vertical = false) {
    GlyphRequest r;
    r.face = face_;
    r.width = r.height = 24;
    r.bold = bold;
    r.vertical = vertical;
    // Through unsigned char, because a plain char may be signed and lead bytes such as 0x8D would
    // turn negative. Two bytes are read, so the text needs at least one character and its
    // terminator.
    r.first = static_cast<unsigned char>(ch[0]);
    r.second = static_cast<unsigned char>(ch[1]);
    return r;
  }
  static long Ink(const GlyphCell& c) { return std::accumulate(c.coverage.begin(), c.coverage.end(), 0L); }

  EngineState st_;
  int face_ = -1;
};

TEST_F(GlyphFont, DrawsAnIdeographWithinItsCell) {
  GlyphCell cell;
  RasterizeCell(st_, Request("\x8d\x91"), cell);  // 国
  ASSERT_EQ(cell.width, 24);
  ASSERT_EQ(cell.height, 24);
  // An average coverage above 20 per pixel, low enough not to depend on the exact strokes.
  EXPECT_GT(Ink(cell), 24 * 24 * 20);
  EXPECT_NE(std::find(cell.coverage.begin(), cell.coverage.end(), 255), cell.coverage.end())
      << "strokes wider than a pixel reach full coverage";
}

TEST_F(GlyphFont, BoldAddsInkAndBlankDrawsNothing) {
  GlyphCell thin, bold, blank;
  RasterizeCell(st_, Request("\x8d\x91"), thin);
  RasterizeCell(st_, Request("\x8d\x91", true), bold);
  RasterizeCell(st_, Request("\x81\x40"), blank);  // full-width space
  EXPECT_GT(Ink(bold), Ink(thin));
  EXPECT_EQ(Ink(blank), 0);
}

TEST_F(GlyphFont, TwoHalfWidthBytesShareOneCell) {
  GlyphCell pair, first;
  RasterizeCell(st_, Request("ab"), pair);
  RasterizeCell(st_, Request("a\0"), first);  // a lone byte pairs with the terminator
  EXPECT_GT(Ink(first), 0);
  EXPECT_GT(Ink(pair), Ink(first));
  long rightHalf = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 12; x < 24; ++x) rightHalf += first.coverage[static_cast<size_t>(y) * 24 + x];
  }
  EXPECT_LT(rightHalf, Ink(first) / 10) << "a half-width letter stays in the left half";
}

TEST_F(GlyphFont, VerticalTextTurnsTheLongVowelMark) {
  GlyphCell across, down;
  RasterizeCell(st_, Request("\x81\x5b"), across);  // ー
  RasterizeCell(st_, Request("\x81\x5b", false, true), down);
  auto rowsWithInk = [](const GlyphCell& c) {
    int rows = 0;
    for (int y = 0; y < c.height; ++y) {
      bool any = false;
      for (int x = 0; x < c.width; ++x) any |= c.coverage[static_cast<size_t>(y) * c.width + x] != 0;
      rows += any;
    }
    return rows;
  };
  // Lying down, the bar touches few of the 24 rows; turned upright it must run through most of
  // them.
  EXPECT_LT(rowsWithInk(across), 8);
  EXPECT_GT(rowsWithInk(down), 16);
}

TEST_F(GlyphFont, CacheKeepsOneCellPerKey) {
  // The references are compared and read after further lookups, so a cached cell must stay where
  // it is while the cache grows.
  const GlyphCell& a = CachedGlyph(st_, Request("\x82\xa0"));
  const GlyphCell& b = CachedGlyph(st_, Request("\x82\xa0"));
  const GlyphCell& bold = CachedGlyph(st_, Request("\x82\xa0", true));
  EXPECT_EQ(&a, &b);
  EXPECT_NE(&a, &bold);
  GlyphCell fresh;
  RasterizeCell(st_, Request("\x82\xa0"), fresh);
  EXPECT_EQ(a.coverage, fresh.coverage);
}

}  // namespace
}  // namespace talemill
