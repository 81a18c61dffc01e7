/*
 * Implements the script commands for menu choices, the window title, message boxes and the
 * window's state. Each handler reads its arguments in script order, then acts through the platform
 * or the menu state, and questions are answered by storing 1 or 0 in a numeric variable. The table
 * at the end binds names to handlers, and its arg value lets one handler serve several names.
 */
#include "shell/commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "platform/platform.h"
#include "script/readers.h"
#include "script/variables.h"
#include "shell/menu.h"
#include "shell/menu_customise.h"

namespace talemill {

namespace {

// Lets the window procedure run: 50 turns of the command-wait pump with a 1 ms pause each.
void LetWindowRun(EngineState& st) {
  for (int i = 0; i < 50; ++i) {
    PumpOneMessage(st, PumpVariant::A);
    st.platform->SleepMs(1);
  }
}

// menu_full, menu_window, ...: the same as the player's choice in the menu bar.
void MenuShortcutCommand(EngineState& st, const CommandDef& cmd) {
  // The first run lets messages already waiting be handled before the command is posted; the
  // second gives the posted command time to take effect before the script goes on.
  LetWindowRun(st);
  PostMenuCommand(st, cmd.arg);
  LetWindowRun(st);
}

void CaptionCommand(EngineState& st, const CommandDef&) {
  // The title is kept in the menu state as well as shown, so both must be updated together.
  st.shell.menu.title = ReadString(st);
  st.platform->SetTitle(st.shell.menu.title);
}

// Text and title of a box, after the command's other arguments.
struct BoxText {
  std::string text, title;
};
// Reads the text first and the title second, as scripts write them; MessageBox takes them the
// other way round.
BoxText ReadBoxText(EngineState& st) {
  BoxText box;
  box.text = ReadString(st);
  ReadComma(st);
  box.title = ReadString(st);
  return box;
}

void MesboxCommand(EngineState& st, const CommandDef&) {
  const BoxText box = ReadBoxText(st);
  st.platform->MessageBox(box.title, box.text, platform::BoxButtons::Ok, platform::BoxIcon::None);
}

// yesnobox / okcancelbox: 1 for Yes or OK, 0 otherwise.
void QuestionBoxCommand(EngineState& st, const CommandDef& cmd) {
  const bool yesNo = cmd.arg == 0;
  // The variable comes first in the script, so it is read and checked before the box appears.
  const int var = ReadNumVarRef(st, yesNo ? "yesnoboxの引数は数字変数です。" : "okcancelboxの引数は数字変数です。",
                                "構文エラー");
  ReadComma(st);
  const BoxText box = ReadBoxText(st);
  const platform::BoxAnswer answer = st.platform->MessageBox(
      box.title, box.text, yesNo ? platform::BoxButtons::YesNo : platform::BoxButtons::OkCancel, platform::BoxIcon::None);
  // Yes and OK are both tested because the handler shows either kind of box; any other answer
  // stores 0. The result passes through SetNumVar, so an `intlimit` on the variable can change it.
  SetNumVar(st, var, answer == platform::BoxAnswer::Yes || answer == platform::BoxAnswer::Ok ? 1 : 0);
}

void MinimizeWindowCommand(EngineState& st, const CommandDef&) { st.platform->MinimizeWindow(); }

void IsFullCommand(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "isfullの引数は数字変数です。", "構文エラー");
  // The answer comes from the flag in the menu state; the platform is not asked.
  SetNumVar(st, var, st.shell.menu.fullScreen ? 1 : 0);
}

// The value after the handler marks names that may run only in the define block, as the last four
// do. The final value reaches the handler as cmd.arg: a menu command to post, or the kind of
// question box.
const CommandDef kCommands[] = {
    {"menu_full", MenuShortcutCommand, false, kCmdFullScreen},
    {"menu_window", MenuShortcutCommand, false, kCmdWindow},
    {"menu_click_page", MenuShortcutCommand, false, kCmdClickPage},
    {"menu_click_def", MenuShortcutCommand, false, kCmdClickDefault},
    {"menu_automode", MenuShortcutCommand, false, kCmdAuto},
    {"menu_dwavvol", MenuShortcutCommand, false, kCmdVolume},
    {"menu_cd_on", MenuShortcutCommand, false, kCmdCdOn},
    {"menu_cd_off", MenuShortcutCommand, false, kCmdCdOff},
    {"menu_end", MenuShortcutCommand, false, kCmdEnd},
    {"caption", CaptionCommand},
    {"mesbox", MesboxCommand},
    {"yesnobox", QuestionBoxCommand, false, 0},
    {"okcancelbox", QuestionBoxCommand, false, 1},
    {"minimizewindow", MinimizeWindowCommand},
    {"isfull", IsFullCommand},
    {"resetmenu", ResetMenuCommand, true},
    {"insertmenu", InsertMenuCommand, true},
    {"killmenu", KillMenuCommand, true},
    {"deletemenu", DeleteMenuCommand, true},
};

}  // namespace

CommandSpan ShellCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
