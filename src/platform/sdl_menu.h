#pragma once
// The SDL window's menu bar: attaching the ImGui layer, handing it the engine's menu, and the
// height it takes above the picture.
#include <vector>

#include "platform/sdl_window.h"

namespace talemill::platform {

// Puts the menu bar on the window (not with the dummy driver, where nothing is seen).
void AttachSdlMenuBar(Platform& platform, SdlWindow& win);
// A menu item the player chose, as the engine's Menu event.
bool SdlTakeMenuChoice(SdlWindow& win, Event& out);
void SdlSetMenuBar(SdlWindow& win, const std::vector<MenuEntry>& bar);
void SdlSetMenuBarShown(SdlWindow& win, bool shown);
// Pixels the bar takes above the picture: 0 in full screen (it lies over the picture there)
// and when it is hidden or absent.
int SdlMenuBarHeightInWindow(const SdlWindow& win);
// The bar needs a frame drawn although the game presented nothing (it is open or settling);
// at most one frame per display refresh.
bool SdlMenuWantsRedraw(const SdlWindow& win);

}  // namespace talemill::platform
