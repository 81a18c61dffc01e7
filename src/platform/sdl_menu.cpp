#include "platform/sdl_menu.h"

#include "platform/fullscreen.h"
#include "platform/imgui_menu_bar.h"

namespace talemill::platform {

void AttachSdlMenuBar(Platform& platform, SdlWindow& win) {
  if (win.dummyDriver || win.menuBar) return;
  auto bar = std::make_unique<ImGuiMenuBar>(win);
  win.menuBar = bar.get();
  AddSdlWindowLayer(platform, std::move(bar));
  SdlFitWindow(win);
}

bool SdlTakeMenuChoice(SdlWindow& win, Event& out) {
  int command = 0;
  if (!win.menuBar || !win.menuBar->TakeChosen(command)) return false;
  out = Event{};
  out.type = EventType::Menu;
  out.command = command;
  return true;
}

void SdlSetMenuBar(SdlWindow& win, const std::vector<MenuEntry>& bar) {
  if (win.menuBar) win.menuBar->SetMenu(bar);
}

void SdlSetMenuBarShown(SdlWindow& win, bool shown) {
  if (!win.menuBar || win.menuBar->Shown() == shown) return;
  win.menuBar->SetShown(shown);
  SdlFitWindow(win);  // the picture keeps its size; the window grows or shrinks by the bar
}

int SdlMenuBarHeightInWindow(const SdlWindow& win) {
  if (!win.menuBar || !win.menuBar->Shown() || win.fullScreen) return 0;
  return win.menuBar->Height();
}

bool SdlMenuWantsRedraw(const SdlWindow& win) { return win.menuBar && win.menuBar->FrameDue(); }

}  // namespace talemill::platform
