#include "platform/fullscreen.h"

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
  win.scale = scale;
  if (!win.fullScreen) SdlFitWindow(win);
}

void SdlFitWindow(SdlWindow& win) {
  if (win.fullScreen) return;
  int w = 0, h = 0;
  WindowClientSize(win.width, win.height, win.scale, SdlMenuBarHeightInWindow(win), w, h);
  SDL_SetWindowSize(win.window, w, h);
  SDL_SetWindowPosition(win.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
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
