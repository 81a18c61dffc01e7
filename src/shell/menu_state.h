#pragma once
// The menu bar's record (part of ShellState): the item tree the window shows, the ticks, the
// script's customisation marks, the window mode and the settings the menu writes for the text
// and sound subsystems. Plain data; captions are Shift-JIS bytes.
#include <deque>
#include <string>
#include <vector>

namespace talemill {

// One menu item. A popup holds children and has command 0; a command item has no children.
struct MenuNode {
  std::string caption;
  int command = 0;
  bool popup = false;
  bool ticked = false;
  std::vector<MenuNode> children;
};

// Something posted to the main window, handled by a later turn of the pump.
struct PostedMessage {
  bool close = false;      // a close request
  bool mouseMove = false;  // a mouse move to (x, y); otherwise a menu command
  int command = 0;
  int x = 0, y = 0;
};

struct MenuState {
  std::vector<MenuNode> bar;  // the top-level items, left to right
  bool built = false;         // the resource menu has been put in place

  // Script customisation.
  bool customised = false;      // `resetmenu` or `deletemenu` was used: no font listing at start-up
  bool resetUsed = false;       // `resetmenu` may be used once
  bool removed = false;         // `deletemenu`: no menu bar on the window

  // Font menu: the face for each font item (command number = index), at most 180.
  std::vector<std::string> fontFaces;
  int tickedFontCommand = 0;  // the font item that carries the tick (40004 by default)
  std::string fontFace;       // the face chosen in the menu; empty means the default face

  // Window mode.
  bool fullScreen = false;
  bool hiddenInFullScreen = false;  // the bar is hidden while full screen
  bool barShown = true;             // what the window was last told
  bool switching = false;           // a window-mode switch is in progress
  int scale = 1;                    // window scale, 1 ... 4
  std::string title;                // window title (Shift-JIS), as `caption` set it

  // Settings chosen in the menu that the sound subsystem and the read history read (the text
  // engine's own ones, speed and page-at-a-time, live in its record).
  bool soundOn = true;
  bool cdOn = true;
  std::string cdDrive;  // "X:\" as the CD drive dialog chose it; empty for the default device

  std::deque<PostedMessage> posted;
};

}  // namespace talemill
