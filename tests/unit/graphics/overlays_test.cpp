// Bars and number displays: what a bar fills, and that no size reaches past a field or the
// surface.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/overlays.h"
#include "graphics_test_util.h"

namespace talemill::test {
namespace {

TEST(Overlays, BarFillFollowsValueOverMaximumWithinTheBar) {
  struct Case {
    int value, width, maximum;
    bool drawn;
    int right;  // inclusive right edge when drawn
  } cases[] = {
      {50, 200, 100, true, 10 + 100 - 1},  // half
      {0, 200, 100, false, 0},             // nothing
      {5, 200, 0, false, 0},               // a maximum of 0
      {150, 100, 100, true, 10 + 100 - 1}, // past the maximum: the whole bar, no more
      {-20, 100, 100, false, 0},           // below 0
      {INT_MAX, INT_MAX, 1, true, INT_MAX},  // no overflow on the way
  };
  for (const Case& c : cases) {
    Bar b;
    b.x = 10, b.y = 20, b.width = c.width, b.height = 8, b.value = c.value, b.maximum = c.maximum;
    Rect r;
    EXPECT_EQ(BarFill(b, r), c.drawn) << c.value << "/" << c.maximum;
    if (c.drawn) {
      EXPECT_EQ(r.right, c.right) << c.value << "/" << c.maximum;
    }
  }
}

TEST(Overlays, WritesStayInsideTheRectangle) {
  GraphicsFixture f(64, 48);
  Bar& b = f.st.graphics.bars[0];
  b.x = -100, b.y = -100, b.width = 1000, b.height = 1000, b.value = 1, b.maximum = 1, b.colour = 0xFFFFFF;
  DrawOverlays(f.st, f.st.graphics.composition.surface, Rect{10, 10, 19, 19});
  int white = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) white += PixelAt(f.st.graphics.composition.surface, x, y) == Bgr{255, 255, 255};
  }
  EXPECT_EQ(white, 100);
}

TEST(Overlays, NumbersTooLargeToDrawDrawNothing) {
  GraphicsFixture f(64, 48);
  // A font that cannot draw the size gives no coverage at all.
  f.st.graphics.textLayer.textCoverage = [](EngineState&, std::string_view, std::string_view, int, int, int,
                                            std::vector<uint8_t>& coverage) { coverage.clear(); };
  NumberDisplay& n = f.st.graphics.numbers[0];
  n.x = 0, n.y = 0, n.digitWidth = 1 << 20, n.digitHeight = 1 << 20, n.value = 123, n.colour = 0xFFFFFF;
  DrawOverlays(f.st, f.st.graphics.composition.surface, Rect{0, 0, 63, 47});
  EXPECT_EQ(PixelAt(f.st.graphics.composition.surface, 0, 0), (Bgr{0, 0, 0}));
}

}  // namespace
}  // namespace talemill::test
