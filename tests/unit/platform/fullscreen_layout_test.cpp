#include "platform/fullscreen_layout.h"

#include <gtest/gtest.h>

namespace talemill::platform {
namespace {

TEST(FullScreenLayout, PictureRectForWindowAndFullScreen) {
  struct Case {
    LayoutInput in;
    GameRect want;
  };
  const Case cases[] = {
      // A window: the picture below the bar at the window's scale.
      {{640, 502, 640, 480, 1, 22, false}, {0, 22, 640, 480}},
      {{1280, 982, 640, 480, 2, 22, false}, {0, 22, 1280, 960}},
      // Full screen on a wide display: bars left and right; the menu bar lies over the picture.
      {{1920, 1080, 640, 480, 1, 22, true}, {240, 0, 1440, 1080}},
      // A tall display: bars above and below.
      {{1080, 1920, 640, 480, 1, 22, true}, {0, 555, 1080, 810}},
      // Exactly the screen size.
      {{800, 600, 800, 600, 3, 0, true}, {0, 0, 800, 600}},
  };
  for (const Case& c : cases) {
    const GameRect r = ComputeGameRect(c.in);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
}

TEST(FullScreenLayout, WindowPixelsMapBackToGameCoordinates) {
  struct Case {
    GameRect rect;
    int wx, wy, gx, gy;
  };
  const Case cases[] = {
      {{0, 22, 1280, 960}, 0, 22, 0, 0},
      {{0, 22, 1280, 960}, 1279, 981, 639, 479},
      {{0, 22, 1280, 960}, 3, 25, 1, 1},
      {{0, 22, 1280, 960}, 10, 0, 5, -11},  // on the menu bar: above the screen
      {{240, 0, 1440, 1080}, 240, 0, 0, 0},
      {{240, 0, 1440, 1080}, 1679, 1079, 639, 479},
      {{240, 0, 1440, 1080}, 100, 540, -63, 240},  // the black bar on the left
  };
  for (const Case& c : cases) {
    int gx = 0, gy = 0;
    WindowToGame(c.rect, 640, 480, c.wx, c.wy, gx, gy);
    EXPECT_EQ(gx, c.gx) << c.wx << "," << c.wy;
    EXPECT_EQ(gy, c.gy) << c.wx << "," << c.wy;
  }
}

TEST(FullScreenLayout, ClientSizeHoldsScaledPictureAndBar) {
  int w = 0, h = 0;
  WindowClientSize(800, 600, 2, 22, w, h);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1222);
}

}  // namespace
}  // namespace talemill::platform
