#pragma once
// The menu bar: its item tree, the ticks, the script's customisation, the menu commands and the
// window-mode switch. The window procedure hands every menu choice to RunMenuCommand.
#include <initializer_list>
#include <optional>
#include <string_view>

#include "shell/menu_state.h"

namespace talemill {

struct EngineState;

// Menu command numbers.
enum MenuCommand : int {
  kCmdEnd = 40001,
  kCmdFullScreen = 40002,
  kCmdWindow = 40003,
  kCmdFontDefault = 40004,
  kCmdVersion = 40005,
  kCmdSkip = 40006,
  kCmdClickPage = 40007,
  kCmdClickDefault = 40008,
  kCmdTextSlow = 40014,
  kCmdTextNormal = 40015,
  kCmdTextFast = 40016,
  kCmdSoundOn = 40017,
  kCmdSoundOff = 40018,
  kCmdAuto = 40019,
  kCmdCdDrive = 40020,
  kCmdCdOn = 40021,
  kCmdCdOff = 40022,
  kCmdVolume = 40024,
  kCmdReadSkipOn = 40025,
  kCmdReadSkipOff = 40026,
  kCmdReset = 40028,
  kCmdToggleFullScreen = 40029,  // Alt+Enter
  kCmdTextSpeedDialog = 40030,
  kCmdAutoSpeedDialog = 40031,
  kCmdScale1 = 40101,  // window scale x1 ... x4 (kCmdScale1 + scale - 1)
  kCmdScale4 = 40104,
};
constexpr int kMaxFontItems = 180;  // font items use command numbers 0 ... 179
constexpr int kMaxScale = 4;

// --- the item tree (menu_model.cpp) ---
// Puts the menu the engine starts with in place, with its default ticks.
void BuildResourceMenu(MenuState& menu);
// The same, with the scale the window started with (--scale).
void BuildResourceMenu(EngineState& st);
// Ticks or unticks every item with that command number; absent items are ignored.
void SetMenuTick(MenuState& menu, int command, bool ticked);
bool MenuTicked(const MenuState& menu, int command);
// The first item with that command number, or nullptr.
const MenuNode* FindMenuItem(const MenuState& menu, int command);
// Ticks `chosen` and unticks the others of the group.
void TickOneOf(MenuState& menu, std::initializer_list<int> group, int chosen);
// Whether an item with that command shows a tick under the current settings; nothing for
// commands that carry no tick.
std::optional<bool> TickFromSettings(const EngineState& st, int command);
// Every item's tick from the settings.
void SyncMenuTicks(EngineState& st);
// `game`: a menu the script built agrees with the settings the define block left.
void MenuAtDefineEnd(EngineState& st);
// Hands the current tree and its visibility to the window.
void PublishMenu(EngineState& st);

// --- fonts (menu_fonts.cpp) ---
// Start-up: the installed fixed-pitch Japanese faces go into the "フォント" popup before its
// "デフォルト" item (skipped when the script customised the menu), and "デフォルト" is ticked.
void AddInstalledFontsToMenu(EngineState& st);
// A popup with the given caption holding the faces and a ticked "デフォルト" (for `insertmenu font`).
MenuNode MakeFontPopup(EngineState& st, std::string_view caption);

// --- commands (menu_commands.cpp) ---
// The action of a menu command: the player's choice, a posted command, Alt+Enter.
void RunMenuCommand(EngineState& st, int command);
// Posts to the main window: a later pump turn handles it (TakePostedMessage).
void PostMenuCommand(EngineState& st, int command);
void PostCloseRequest(EngineState& st);
// The oldest posted message, if any; the pump looks here before asking the platform.
bool TakePostedMessage(EngineState& st, PostedMessage& out);

// --- window mode (menu_window_mode.cpp) ---
// Commands 40002 / 40003.
void SetWindowMode(EngineState& st, bool fullScreen);
void SetWindowScale(EngineState& st, int scale);
// Window-procedure rules of the bar in full screen: the mouse at y < 20 shows it, lower hides it;
// releasing Alt shows it.
void MenuOnMouseMove(EngineState& st, int y);
void MenuOnAltReleased(EngineState& st);
// Restart (second start-up stage): put the bar back unless removed or full screen.
void RestoreMenuOnRestart(EngineState& st);

}  // namespace talemill
