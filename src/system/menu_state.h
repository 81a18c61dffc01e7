#pragma once
// The system menu's part of the system record: right-click mode, the `rmenu` items, the slot
// menu's texts and the menu window's look. Plain data; Japanese defaults as Shift-JIS escapes.
#include <string>
#include <vector>

namespace talemill {

enum class RightClickMode : int { Off = -2, Backlog = -1, HideWindow = 0, Menu = 1, Subroutine = 2 };

struct SystemMenuItem {
  std::string label;
  int action = 0;
};

struct SystemMenuState {
  RightClickMode mode = RightClickMode::HideWindow;
  bool rightClickEnabled = true;  // `rmode`
  std::vector<SystemMenuItem> items;
  std::string rgosubLabel;
  bool insideMenu = false;
  bool calledFromScript = false;
  std::string saveTitle = "\x81\x83\x83\x5a\x81\x5b\x83\x75\x81\x84";  // ＜セーブ＞
  std::string loadTitle = "\x81\x83\x83\x8d\x81\x5b\x83\x68\x81\x84";  // ＜ロード＞
  std::string slotPrefix = "\x82\xb5\x82\xa8\x82\xe8";                  // しおり
  int slotCount = 9;
  // `menusetwindow`: the menus' glyph size, steps, weight, shadow and tint.
  int glyphWidth = 16, glyphHeight = 16, xStep = 16, lineHeight = 18;
  int bold = 0, shadow = 1;
  int colour = 0x999999;
};

}  // namespace talemill
