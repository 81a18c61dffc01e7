// The commands that wait for or read the raw clicks: lrclick, clickpos and clickclear.
#include "core/engine_state.h"
#include "graphics/compose.h"
#include "input/command_handlers.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/click_wait.h"
#include "text/commands_text.h"

namespace talemill {

// Clicks recorded before the command are dropped, so just a press made during the wait counts. An
// aborted wait returns 0, the same as a right click, and left wins if both flags are set.
void CmdLrClick(EngineState& st, const CommandDef&) {
  InputState& in = st.input;
  in.leftClick = in.rightClick = false;
  while (st.platform && st.hooks.pump && !in.leftClick && !in.rightClick && !WaitAborted(st)) {
    PumpOneMessage(st, PumpVariant::A);
    AdvanceAnimations(st);
  }
  SetReturnNumber(st, in.leftClick ? 1 : 0);
  // Consumed here so the next reader doesn't take the same click again.
  in.leftClick = in.rightClick = false;
  ClearGameLoaded(st);
}

// Both variable references are read before CmdClick waits, and the position is stored after it.
void CmdClickPos(EngineState& st, const CommandDef&) {
  const int vx = ReadNumVarRef(st, "clickposの第一引数は数字変数です。", "構文エラー");
  ReadComma(st);
  const int vy = ReadNumVarRef(st, "clickposの第ニ引数は数字変数です。", "構文エラー");
  CmdClick(st, {});
  SetNumVar(st, vx, st.input.clickX);
  SetNumVar(st, vy, st.input.clickY);
}

void CmdClickClear(EngineState& st, const CommandDef&) {
  st.input.clickX = -1;
  st.input.clickY = -1;
}

}  // namespace talemill
