#pragma once
// The choices' share of the input record: the selection colours, the custom-selection list of
// `csel`, the list-drawing mode, and the menu look that the system menus lend the list routine
// while a menu is open. Plain data.
#include <string>
#include <vector>

namespace talemill {

struct EngineState;

// How the system menus draw their lines (`menusetwindow`): glyph size, steps, bold, shadow,
// and the tint laid over the whole screen while a menu is shown.
struct MenuLook {
  int glyphWidth = 16, glyphHeight = 16;
  int xStep = 16, lineHeight = 18;
  bool bold = false, shadow = true;
  int tint = 0x999999;
};

// One choice of a list: the text shown and the label it leads to.
struct Choice {
  std::string text;
  std::string label;
};

struct ChoiceState {
  int litColour = 0xFFFFFF, unlitColour = 0xAAAAAA;  // `selectcolor`
  int menuLitColour = 0xFFFFFF, menuUnlitColour = 0xAAAAAA, menuThirdColour = 0x555599;  // `menuselectcolor`
  int mojiType = 0;  // 0 anti-aliased, 1 plain, 2 outlined

  std::vector<Choice> custom;  // the list of the last `csel`

  // While a system menu is open the list routine draws with the menu's look.
  bool menuMode = false;
  bool menuTinted = false;  // the screen under the open menu has been tinted
  MenuLook menu;

  // The right-click action the system menu lends the selection (true when it took the game
  // elsewhere, so the selection must end). Registered at start-up.
  bool (*rightClickAction)(EngineState&) = nullptr;
};

}  // namespace talemill
