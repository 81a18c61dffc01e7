// Window and full screen, the window scale, and the menu bar's visibility in full screen.
#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "platform/platform.h"
#include "shell/menu.h"

namespace talemill {

namespace {

constexpr int kMenuRevealHeight = 20;  // in full screen the bar shows while the mouse is this high

void LogWindow(EngineState& st) {
  const MenuState& menu = st.shell.menu;
  st.platform->Transcript("window", {{"mode", menu.fullScreen ? "full" : "window"},
                                     {"scale", std::to_string(menu.scale), true}});
}

void SetHiddenInFullScreen(EngineState& st, bool hidden) {
  MenuState& menu = st.shell.menu;
  if (menu.removed || !menu.fullScreen || menu.hiddenInFullScreen == hidden) return;
  menu.hiddenInFullScreen = hidden;
  PublishMenu(st);
  st.platform->Transcript("menubar", {{"shown", hidden ? "false" : "true", true}});
}

}  // namespace

void SetWindowMode(EngineState& st, bool fullScreen) {
  MenuState& menu = st.shell.menu;
  const bool wasFull = menu.fullScreen;
  if (!fullScreen) SetHiddenInFullScreen(st, false);
  TickOneOf(menu, {kCmdFullScreen, kCmdWindow}, fullScreen ? kCmdFullScreen : kCmdWindow);
  if (wasFull == fullScreen) {
    PublishMenu(st);
    return;
  }
  menu.switching = true;
  const bool done = st.platform->SetFullScreen(fullScreen);
  menu.switching = false;
  if (!done) {
    // The display refused: the engine stays as it was, and so do the ticks.
    TickOneOf(menu, {kCmdFullScreen, kCmdWindow}, wasFull ? kCmdFullScreen : kCmdWindow);
    PublishMenu(st);
    return;
  }
  menu.fullScreen = fullScreen;
  menu.hiddenInFullScreen = fullScreen && !menu.removed;
  PublishMenu(st);
  LogWindow(st);
  // A mouse move at (0, 1) after the switch, so that the cursor and the bar's rule see where
  // the pointer now is.
  st.shell.menu.posted.push_back(PostedMessage{.mouseMove = true, .x = 0, .y = 1});
}

void SetWindowScale(EngineState& st, int scale) {
  MenuState& menu = st.shell.menu;
  if (scale < 1 || scale > kMaxScale) return;
  if (scale != menu.scale) {
    st.platform->SetWindowScale(scale);
    // The window takes a smaller scale when the asked one does not fit the desktop.
    scale = std::clamp(st.platform->WindowScale(), 1, kMaxScale);
  }
  TickOneOf(menu, {kCmdScale1, kCmdScale1 + 1, kCmdScale1 + 2, kCmdScale4}, kCmdScale1 + scale - 1);
  if (scale != menu.scale) {
    menu.scale = scale;
    LogWindow(st);
  }
  PublishMenu(st);
}

void MenuOnMouseMove(EngineState& st, int y) { SetHiddenInFullScreen(st, y >= kMenuRevealHeight); }

void MenuOnAltReleased(EngineState& st) { SetHiddenInFullScreen(st, false); }

void RestoreMenuOnRestart(EngineState& st) {
  MenuState& menu = st.shell.menu;
  if (menu.removed || menu.fullScreen) return;
  PublishMenu(st);
}

}  // namespace talemill
