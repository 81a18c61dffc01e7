#pragma once
// Window mode, scale and the picture's place on the SDL window (see fullscreen_layout.h), and
// the mapping of window pixels back to game coordinates for the mouse.
#include "platform/sdl_window.h"

namespace talemill::platform {

// Desktop full screen or back to the centred window; false when SDL refused.
bool SdlSetFullScreen(SdlWindow& win, bool on);
void SdlSetWindowScale(SdlWindow& win, int scale);
// Gives the window the client size for the screen size, the scale and the menu bar, centred.
void SdlFitWindow(SdlWindow& win);
// Where the game picture is drawn now (and the texture's scaling filter for that size).
SDL_Rect SdlGameRect(const SdlWindow& win);
// A window pixel to the game coordinate under it.
void SdlWindowToGame(const SdlWindow& win, int& x, int& y);
// A game coordinate to the window pixel over it.
void SdlGameToWindow(const SdlWindow& win, int& x, int& y);

}  // namespace talemill::platform
