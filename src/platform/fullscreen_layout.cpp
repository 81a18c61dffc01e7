/*
 * Works out the picture's rectangle, the window's size and place, and the conversion between
 * window and game pixels, in integer arithmetic with no state and no window calls. ComputeGameRect
 * yields the rectangle that WindowToGame and GameToWindow take, so the mouse agrees with the
 * drawing only if both use the same one. PlaceWindow tries scales through WindowClientSize, whose
 * extra bar height matches the offset ComputeGameRect leaves above the picture in window mode.
 */
#include "platform/fullscreen_layout.h"

#include <algorithm>
#include <cstdint>

namespace talemill::platform {

GameRect ComputeGameRect(const LayoutInput& in) {
  GameRect r;
  if (!in.fullScreen) {
    r.x = 0;
    r.y = in.barHeight;
    r.w = in.gameWidth * in.scale;
    r.h = in.gameHeight * in.scale;
    return r;
  }
  // Fit: the wider of the two ratios decides; integer arithmetic keeps it exact.
  if (static_cast<long long>(in.outputWidth) * in.gameHeight <= static_cast<long long>(in.outputHeight) * in.gameWidth) {
    r.w = in.outputWidth;
    r.h = static_cast<int>(static_cast<long long>(in.outputWidth) * in.gameHeight / in.gameWidth);
  } else {
    // A 640x480 game on 1920x1080 comes here (921600 > 691200): h = 1080, w = 1440, and x becomes
    // 240.
    r.h = in.outputHeight;
    r.w = static_cast<int>(static_cast<long long>(in.outputHeight) * in.gameWidth / in.gameHeight);
  }
  r.w = std::max(r.w, 1);
  r.h = std::max(r.h, 1);
  r.x = (in.outputWidth - r.w) / 2;
  r.y = (in.outputHeight - r.h) / 2;
  return r;
}

void WindowClientSize(int gameWidth, int gameHeight, int scale, int barHeight, int& width, int& height) {
  width = gameWidth * scale;
  height = gameHeight * scale + barHeight;
}

WindowPlacement PlaceWindow(const DesktopArea& area, int gameWidth, int gameHeight, int wanted, int barHeight) {
  WindowPlacement place;
  place.scale = std::max(1, wanted);
  const int frameWidth = area.frameLeft + area.frameRight, frameHeight = area.frameTop + area.frameBottom;
  // Scale 1 is accepted without a test, and an unknown area keeps the wanted scale.
  for (; place.scale > 1 && area.known; --place.scale) {
    WindowClientSize(gameWidth, gameHeight, place.scale, barHeight, place.width, place.height);
    if (place.width + frameWidth <= area.width && place.height + frameHeight <= area.height) break;
  }
  // Needed again: the loop may not have run, or may have left the sizes of scale 2 behind on
  // reaching 1.
  WindowClientSize(gameWidth, gameHeight, place.scale, barHeight, place.width, place.height);
  place.x = area.x + std::max(0, (area.width - place.width - frameWidth) / 2) + area.frameLeft;
  place.y = area.y + std::max(0, (area.height - place.height - frameHeight) / 2) + area.frameTop;
  return place;
}

namespace {
// floor((v - origin) * game / size), also for pixels left of or above the picture.
int MapAxis(int v, int origin, int size, int game) {
  const long long num = static_cast<long long>(v - origin) * game;
  long long q = num / size;
  // Division truncates toward zero, so one pixel left of a doubled picture (-640 / 1280) would
  // give 0, a pixel inside; this makes it -1.
  if (num % size != 0 && num < 0) --q;
  return static_cast<int>(q);
}
}  // namespace

void WindowToGame(const GameRect& rect, int gameWidth, int gameHeight, int wx, int wy, int& gx, int& gy) {
  gx = rect.w > 0 ? MapAxis(wx, rect.x, rect.w, gameWidth) : wx;
  gy = rect.h > 0 ? MapAxis(wy, rect.y, rect.h, gameHeight) : wy;
}

void GameToWindow(const GameRect& rect, int gameWidth, int gameHeight, int gx, int gy, int& wx, int& wy) {
  // The centre of the game pixel, so that mapping back gives the same pixel.
  wx = gameWidth > 0 && rect.w > 0 ? rect.x + static_cast<int>((int64_t{gx} * 2 + 1) * rect.w / (2 * int64_t{gameWidth})) : gx;
  wy = gameHeight > 0 && rect.h > 0 ? rect.y + static_cast<int>((int64_t{gy} * 2 + 1) * rect.h / (2 * int64_t{gameHeight})) : gy;
}

}  // namespace talemill::platform
