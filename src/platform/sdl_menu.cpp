/*
 * Connects the window to its ImGui overlay, which draws the menu bar and keeps the player's choice
 * until it is fetched. Without an overlay these functions do nothing, or answer false or 0.
 */
#include "platform/sdl_menu.h"

#include "platform/fullscreen.h"
#include "platform/imgui_overlay.h"

namespace talemill::platform {

void AttachSdlMenuBar(Platform& platform, SdlWindow& win) {
  if (win.dummyDriver || win.overlay) return;
  auto overlay = std::make_unique<ImGuiOverlay>(win);
  // The plain pointer is taken before ownership moves to the platform's layer list, which decides
  // how long the overlay lives.
  win.overlay = overlay.get();
  AddSdlWindowLayer(platform, std::move(overlay));
  SdlFitWindow(win);
}

bool SdlTakeMenuChoice(SdlWindow& win, Event& out) {
  int command = 0;
  if (!win.overlay || !win.overlay->MenuBar().TakeChosen(command)) return false;
  out = Event{};
  out.type = EventType::Menu;
  out.command = command;
  return true;
}

void SdlSetMenuBar(SdlWindow& win, const std::vector<MenuEntry>& bar) {
  if (win.overlay) win.overlay->SetMenu(bar);
}

void SdlSetMenuBarShown(SdlWindow& win, bool shown) {
  // An unchanged state returns early, so the window is not fitted again for nothing.
  if (!win.overlay || win.overlay->MenuBar().Shown() == shown) return;
  win.overlay->SetMenuShown(shown);
  SdlFitWindow(win);  // the picture keeps its size; the window grows or shrinks by the bar
}

int SdlMenuBarHeightInWindow(const SdlWindow& win) {
  if (!win.overlay || !win.overlay->MenuBar().Shown() || win.fullScreen) return 0;
  return win.overlay->BarHeight();
}

bool SdlMenuWantsRedraw(const SdlWindow& win) { return win.overlay && win.overlay->FrameDue(); }

}  // namespace talemill::platform
