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

// The window takes the largest scale up to the one asked for whose framed window fits the
// desktop's usable area, and lies centred in that area with its frame inside.
TEST(FullScreenLayout, PlaceWindowFitsTheUsableArea) {
  struct Case {
    const char* name;
    DesktopArea area;
    int gameWidth, gameHeight, wanted, bar;
    WindowPlacement expected;
  };
  const DesktopArea panel{true, 0, 24, 1280, 1000, 30, 2, 2, 2};  // a 24-pixel panel on top
  const Case cases[] = {
      {"fits at 1", panel, 640, 480, 1, 18, {1, 640, 498, 320, 24 + (1000 - 498 - 32) / 2 + 30}},
      // 1600 x 1222 does not fit: scale 1.
      {"800x600 at 2", panel, 800, 600, 2, 22, {1, 800, 622, 240, 24 + (1000 - 622 - 32) / 2 + 30}},
      // 1280 + the frame is wider than 1280: scale 1.
      {"640x480 at 2, frame", panel, 640, 480, 2, 18, {1, 640, 498, 320, 24 + (1000 - 498 - 32) / 2 + 30}},
      {"640x480 at 4 on a large desktop", {true, 0, 0, 2000, 1500, 0, 0, 0, 0}, 640, 480, 4, 18,
       {3, 1920, 1458, 40, 21}},
      // Too large even at 1: the frame's corner stays on the desktop.
      {"larger than the desktop", {true, 100, 50, 600, 400, 30, 2, 2, 2}, 640, 480, 1, 18, {1, 640, 498, 102, 80}},
      // Nothing known of the desktop: the scale as asked.
      {"unknown desktop", {}, 640, 480, 3, 18, {3, 1920, 1458, 0, 0}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = PlaceWindow(c.area, c.gameWidth, c.gameHeight, c.wanted, c.bar);
    EXPECT_EQ(got.scale, c.expected.scale) << c.name;
    EXPECT_EQ(got.width, c.expected.width) << c.name;
    EXPECT_EQ(got.height, c.expected.height) << c.name;
    if (c.area.known) {
      EXPECT_EQ(got.x, c.expected.x) << c.name;
      EXPECT_EQ(got.y, c.expected.y) << c.name;
    }
  }
}

}  // namespace
}  // namespace talemill::platform
