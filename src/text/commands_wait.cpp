// Commands of the click waits: click, cursors, skip, auto and autoclick (lrclick and the click
// position are input's).
#include "core/engine_state.h"
#include "core/fatal.h"
#include "graphics/compose.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/click_wait.h"
#include "text/commands_text.h"

namespace talemill {

void CmdClick(EngineState& st, const CommandDef&) {
  // Kind 0 shows no wait cursor, so one set for an earlier text wait does not appear here.
  st.text.cursorKind = 0;
  ClickWait(st);
  // Dropped once the wait is over, so that a load made during this click is not still flagged for
  // whoever asks GameWasLoaded later.
  st.text.gameLoaded = false;
}

void CmdSetCursor(EngineState& st, const CommandDef& cmd) {
  const int n = ReadNumber(st);
  if (n < 0 || n > 1) FatalError(st, "エラー", "カーソルは０（通常）と１（クリック消去用）です。");
  ReadComma(st);
  WaitCursor& c = st.text.cursors[static_cast<size_t>(n)];
  c.tag = ReadString(st);
  ReadComma(st);
  c.offsetX = ReadCoordinate(st);
  ReadComma(st);
  c.offsetY = ReadCoordinate(st);
  c.absolute = cmd.arg != 0;
}

void CmdAutoMode(EngineState& st, const CommandDef&) { st.text.autoModeFlag = true; }
void CmdAutoModeTime(EngineState& st, const CommandDef&) { st.text.autoModeTime = ReadNumber(st); }

void CmdAutoModeTime2(EngineState& st, const CommandDef&) {
  // The wait itself is the middle argument: `automode_time2 500,1000,3000` waits 1000 ms, with 500
  // and 3000 as the dialog's limits.
  st.text.autoModeDialogMin = ReadNumber(st);
  ReadComma(st);
  st.text.autoModeTime = ReadNumber(st);
  ReadComma(st);
  st.text.autoModeDialogMax = ReadNumber(st);
}

void CmdAutoClick(EngineState& st, const CommandDef&) {
  const int ms = ReadNumber(st);
  // Zero or less turns autoclick off, yet the time is stored all the same; autoClick, not the
  // time, tells whether it is on.
  st.text.autoClick = ms > 0;
  st.text.autoClickTime = ms;
  if (ms > 0) st.text.pageAtATime = false;  // the menu's display option back to its default
}

void CmdSkipOff(EngineState& st, const CommandDef&) {
  SetTextSkipMode(st, false);
  SetTextAutoMode(st, false);
}

void CmdIsSkip(EngineState& st, const CommandDef&) {
  const int v = ReadNumVarRef(st, "isskipの引数は数字変数です。", "構文エラー");
  // Auto mode is asked first, so with both modes on the answer is 2.
  SetNumVar(st, v, TextAutoMode(st) ? 2 : TextSkipMode(st) ? 1 : 0);
}


}  // namespace talemill
