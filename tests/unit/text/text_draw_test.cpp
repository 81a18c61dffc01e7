/*
 * Draws small hand-made cells on plain surfaces and compares single pixels with values worked out
 * by hand, for coverage, both shadow forms, clipping and the window tint. BlendCell can also
 * record what it draws in a text layer, and BlendTextLayer must be able to repeat the drawing from
 * that record alone.
 */
#include "text/text_draw.h"

#include <gtest/gtest.h>

#include "text/glyph.h"

namespace talemill {
namespace {

Surface Filled(int w, int h, uint32_t rgb) {
  Surface s;
  ResizeSurface(s, w, h, 24);
  FillSurface(s, rgb);
  return s;
}

// Pixels are stored blue, green, red; this puts them back into the 0xRRGGBB form the tests write.
uint32_t PixelOf(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + 3 * x;
  return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

// Takes w * h values row by row; ExpandCell comes last, once size and coverage are in place.
GlyphCell Cell(int w, int h, std::initializer_list<uint8_t> values) {
  GlyphCell c;
  c.width = w;
  c.height = h;
  c.coverage.assign(values);
  ExpandCell(c);
  return c;
}

TEST(TextDraw, CoverageBlendsOverTheBackground) {
  struct Case {
    uint8_t coverage;
    uint32_t expected;  // background 0x804020, text white
  };
  // For coverage 128 the red channel is 128 * 127 / 255 = 63 plus 255 * 128 / 255 = 128, which
  // makes 191 or 0xBF.
  const Case cases[] = {
      {0, 0x804020},
      {255, 0xFFFFFF},
      {128, 0xBF9F8F},  // min(255, mul(p, 127) + mul(255, 128)) per channel
  };
  for (const Case& c : cases) {
    Surface s = Filled(4, 4, 0x804020);
    BlendCell(Cell(1, 1, {c.coverage}), 1, 1, 0xFFFFFF, {}, s, nullptr);
    EXPECT_EQ(PixelOf(s, 1, 1), c.expected) << int(c.coverage);
  }
}

TEST(TextDraw, EdgeShadowDarkensOnlyTheRightEdgeOfARun) {
  Surface s = Filled(6, 1, 0xFFFFFF);
  // The cell covers x = 1 to 3, so x = 4 is the only pixel where the shadow stays visible.
  BlendCell(Cell(3, 1, {255, 255, 255}), 1, 0, 0xFF0000, {true, false, 0, 0}, s, nullptr);
  EXPECT_EQ(PixelOf(s, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(PixelOf(s, 1, 0), 0xFF0000u);
  EXPECT_EQ(PixelOf(s, 3, 0), 0xFF0000u) << "the next text pixel overwrites the shadow";
  EXPECT_EQ(PixelOf(s, 4, 0), 0x000000u);
  EXPECT_EQ(PixelOf(s, 5, 0), 0xFFFFFFu);
}

TEST(TextDraw, OffsetShadowFallsAtTheDistance) {
  Surface s = Filled(5, 5, 0xFFFFFF);
  BlendCell(Cell(1, 1, {255}), 1, 1, 0x00FF00, {true, true, 2, 3}, s, nullptr);
  EXPECT_EQ(PixelOf(s, 1, 1), 0x00FF00u);
  EXPECT_EQ(PixelOf(s, 3, 4), 0x000000u);
  EXPECT_EQ(PixelOf(s, 2, 1), 0xFFFFFFu);
}

TEST(TextDraw, ShadowsAndCellsAreClippedToTheSurface) {
  // Cells hanging over every edge, with shadows pointing out of the surface: nothing is
  // written outside (the sanitizer build checks the memory), the inside part is drawn.
  const GlyphCell cell = Cell(3, 3, {255, 255, 255, 255, 255, 255, 255, 255, 255});
  Surface s = Filled(4, 4, 0x808080);
  TextLayer layer;
  ResetTextLayer(layer, 4, 4);
  // At -2 just the cell's last row or column is inside, at 3 just its first, and at 2 two of the
  // three.
  for (int y : {-2, 2, 3}) {
    for (int x : {-2, 2, 3}) {
      BlendCell(cell, x, y, 0xFFFFFF, {true, false, 0, 0}, s, &layer);
      BlendCell(cell, x, y, 0xFFFFFF, {true, true, 5, 5}, s, &layer);
      BlendCell(cell, x, y, 0xFFFFFF, {true, true, -5, -5}, s, &layer);
    }
  }
  // The bottom right pixel, reached by the cells placed at 2 and 3.
  EXPECT_EQ(layer.mask[3 * 4 + 3], 255);
  BlendTextLayer(layer, {-10, -10, 20, 20}, {true, true, 3, 3}, s);
  BlendTextLayer(layer, {-10, -10, 20, 20}, {true, false, 0, 0}, s);
}

TEST(TextDraw, LayerRedrawGivesTheLiveDrawing) {
  const GlyphCell cell = Cell(3, 2, {0, 90, 255, 200, 30, 0});
  for (const ShadowStyle& shadow : {ShadowStyle{}, ShadowStyle{true, false, 0, 0}, ShadowStyle{true, true, 2, 1}}) {
    Surface live = Filled(8, 6, 0x336699);
    // Copied before any text is drawn, so the layer has to supply both the text and its shadow.
    Surface redrawn = live;
    TextLayer layer;
    ResetTextLayer(layer, 8, 6);
    BlendCell(cell, 2, 2, 0xFFCC00, shadow, live, &layer);
    BlendTextLayer(layer, {0, 0, 8, 6}, shadow, redrawn);
    EXPECT_EQ(live.pixels, redrawn.pixels) << shadow.shadow << shadow.offset;
    EXPECT_EQ(layer.mask[2 * 8 + 4], 255);
    EXPECT_EQ(PixelOf(layer.colour, 4, 2), 0xFFCC00u);
    // The layer keeps the colour already multiplied by coverage: at 90, red 255 becomes 90 and
    // green 0xCC becomes 72.
    EXPECT_EQ(PixelOf(layer.colour, 3, 2), static_cast<uint32_t>(Mul255(255, 90) << 16 | Mul255(0xCC, 90) << 8));
  }
}

TEST(TextDraw, WindowTintMultipliesAndWhiteLeavesThePicture) {
  Surface s = Filled(2, 2, 0x80FF40);
  TintRect(s, {0, 0, 2, 2}, 0xFFFFFF);
  EXPECT_EQ(PixelOf(s, 0, 0), 0x80FF40u);
  // Only the left column is tinted: red 0x80 goes to 128 * 153 / 255 = 76, while the pixel at x =
  // 1 must stay as it was.
  TintRect(s, {0, 0, 1, 2}, 0x999999);
  EXPECT_EQ(PixelOf(s, 0, 0), static_cast<uint32_t>(Mul255(0x80, 0x99) << 16 | Mul255(0xFF, 0x99) << 8 |
                                                     Mul255(0x40, 0x99)));
  EXPECT_EQ(PixelOf(s, 1, 0), 0x80FF40u);
}

}  // namespace
}  // namespace talemill
