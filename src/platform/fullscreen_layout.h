#pragma once
// Where the game picture goes in the window, and where a window pixel falls in the game. In a
// window the menu bar sits above the picture, which is drawn at a whole-number scale; in full
// screen the picture is scaled to fit the display with its aspect kept (bars left and right, or
// above and below) and the menu bar, when shown, lies over its top.

namespace talemill::platform {

struct GameRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct LayoutInput {
  int outputWidth = 0, outputHeight = 0;  // the window's drawable size
  int gameWidth = 640, gameHeight = 480;  // the engine's screen size
  int scale = 1;                          // window mode: pixels per game pixel
  int barHeight = 0;                      // window mode: height of the menu bar above the picture
  bool fullScreen = false;
};

GameRect ComputeGameRect(const LayoutInput& in);
// Client size of the window for a scale and a bar height.
void WindowClientSize(int gameWidth, int gameHeight, int scale, int barHeight, int& width, int& height);
// The desktop's usable area (without panels and docks) and the frame the window manager puts
// around the client area.
struct DesktopArea {
  bool known = false;
  int x = 0, y = 0, width = 0, height = 0;
  int frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
};
struct WindowPlacement {
  int scale = 1;
  int width = 0, height = 0;  // client size
  int x = 0, y = 0;           // client origin
};
// The largest scale up to `wanted` whose framed window fits the usable area (at least 1), and
// the client's place with the frame centred in the area, never above or left of it.
WindowPlacement PlaceWindow(const DesktopArea& area, int gameWidth, int gameHeight, int wanted, int barHeight);
// The game coordinate of a window pixel (may fall outside the screen, like a mouse outside it).
// The window pixel at a game coordinate (the reverse of WindowToGame).
void GameToWindow(const GameRect& rect, int gameWidth, int gameHeight, int gx, int gy, int& wx, int& wy);
void WindowToGame(const GameRect& rect, int gameWidth, int gameHeight, int wx, int wy, int& gx, int& gy);

}  // namespace talemill::platform
