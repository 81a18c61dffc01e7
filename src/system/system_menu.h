#pragma once
// The right-click handler and the system menu: the `rmenu` list, its actions with their slot
// menus and yes/no boxes, and `systemcall`.
#include <string>

namespace talemill {

struct EngineState;

// The actions of `rmenu` items and `systemcall` keywords.
enum SystemAction : int {
  kActLookback = 0,
  kActWindowErase = 1,
  kActLoad = 2,
  kActSave = 3,
  kActReset = 4,
  kActSkip = 5,
  kActSaveDialog = 6,
  kActLoadDialog = 7,
  kActLookback2 = 8,
  kActResetDialog = 9,
  kActEnd = 10,
  kActRightClick = 11,  // `systemcall rmenu`: what a right click would do
  kActAutoMode = 12,
};

// A right click (or Escape) in a wait: what the right-click mode says. True when the game went
// elsewhere (a right-click routine, a load, a reset), so the wait must end.
bool RightClickInWait(EngineState& st);
// `systemcall`: the action, as the script asked for it.
void RunSystemCall(EngineState& st, int action);

// Boxes of the menu (menu_boxes.cpp), drawn over the tinted screen.
// "はい" 1, "いいえ" 0, cancelled -1.
int YesNoBox(EngineState& st, const std::string& question);
// The slot menu: the chosen slot's index (0-based) and the start of its label, or -1.
int SlotMenu(EngineState& st, bool saving, std::string& label);
// The label of slot i (1-based) as the slot menu shows it.
std::string SlotLabel(EngineState& st, int slot, bool* exists);

// Start-up: the right-click action lent to the waits.
void InstallSystemMenu(EngineState& st);
// The soft reset's share: right clicks enabled again.
void ResetSystemMenu(EngineState& st);
// Every start, before the define block: the menu's defaults (mode, items, texts, look) and no
// load routine.
void StartSystemMenu(EngineState& st);

}  // namespace talemill
