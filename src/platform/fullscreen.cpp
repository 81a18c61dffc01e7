#include "platform/fullscreen.h"

#include <algorithm>

#include "platform/fullscreen_layout.h"
#include "platform/sdl_menu.h"

namespace talemill::platform {

namespace {

LayoutInput Layout(const SdlWindow& win) {
  LayoutInput in;
  SDL_GetRendererOutputSize(win.renderer, &in.outputWidth, &in.outputHeight);
  in.gameWidth = win.width;
  in.gameHeight = win.height;
  in.scale = win.scale;
  in.barHeight = SdlMenuBarHeightInWindow(win);
  in.fullScreen = win.fullScreen;
  return in;
}

// Whole-number scales stay sharp; a full display that the picture fills by a fraction is
// smoothed, or its pixels would come out in uneven widths.
void ChooseScaleMode(const SdlWindow& win, const GameRect& r) {
  const bool whole = r.w % win.width == 0 && r.h % win.height == 0;
  SDL_SetTextureScaleMode(win.texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

}  // namespace

bool SdlSetFullScreen(SdlWindow& win, bool on) {
  if (on == win.fullScreen) return true;
  if (SDL_SetWindowFullscreen(win.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  win.fullScreen = on;
  if (!on) SdlFitWindow(win);
  return true;
}

void SdlSetWindowScale(SdlWindow& win, int scale) {
  if (scale < 1) return;
  win.wantedScale = scale;
  win.scale = scale;
  if (!win.fullScreen) SdlFitWindow(win);
}

void SdlFitWindow(SdlWindow& win) {
  if (win.fullScreen) return;
  DesktopArea area;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(win.window));
  SDL_Rect usable{};
  area.known = !win.dummyDriver && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0;
  area.x = usable.x;
  area.y = usable.y;
  area.width = usable.w;
  area.height = usable.h;
  // The frame is known once the window manager has framed the window; until then it counts as none,
  // and the window is fitted again when it is shown.
  if (SDL_GetWindowBordersSize(win.window, &area.frameTop, &area.frameLeft, &area.frameBottom, &area.frameRight) != 0) {
    area.frameTop = area.frameLeft = area.frameBottom = area.frameRight = 0;
  }
  const WindowPlacement place =
      PlaceWindow(area, win.width, win.height, win.wantedScale, SdlMenuBarHeightInWindow(win));
  win.scale = place.scale;
  SDL_SetWindowSize(win.window, place.width, place.height);
  if (area.known) {
    SDL_SetWindowPosition(win.window, place.x, place.y);
  } else {
    SDL_SetWindowPosition(win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

SDL_Rect SdlGameRect(const SdlWindow& win) {
  const GameRect r = ComputeGameRect(Layout(win));
  ChooseScaleMode(win, r);
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

void SdlWindowToGame(const SdlWindow& win, int& x, int& y) {
  const GameRect r = ComputeGameRect(Layout(win));
  WindowToGame(r, win.width, win.height, x, y, x, y);
}

void SdlGameToWindow(const SdlWindow& win, int& x, int& y) {
  const GameRect r = ComputeGameRect(Layout(win));
  GameToWindow(r, win.width, win.height, x, y, x, y);
}

}  // namespace talemill::platform
