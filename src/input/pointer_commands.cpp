// The pointer commands, and moving the pointer for the keyboard.
#include "core/engine_state.h"
#include "input/command_handlers.h"
#include "input/pointer.h"
#include "platform/platform.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

void MovePointer(EngineState& st, int x, int y) {
  if (st.platform) st.platform->WarpPointer(x, y);
}

bool LeftButtonHeld(EngineState& st) {
  return st.platform && st.platform->MouseButtonHeld(platform::MouseButton::Left);
}

void CmdIsDown(EngineState& st, const CommandDef&) {
  const int var = ReadNumVarRef(st, "isdownの引数は数字変数です。", "構文エラー");
  SetNumVar(st, var, LeftButtonHeld(st) ? 1 : 0);
}

void CmdGetMousePos(EngineState& st, const CommandDef&) {
  const int vx = ReadNumVarRef(st, "getmouseposの第一引数は数字変数です。", "構文エラー");
  ReadComma(st);
  const int vy = ReadNumVarRef(st, "getmouseposの第ニ引数は数字変数です。", "構文エラー");
  SetNumVar(st, vx, st.input.mouseX);
  SetNumVar(st, vy, st.input.mouseY);
}

void CmdMoveMouseCursor(EngineState& st, const CommandDef&) {
  const int x = ReadNumber(st);
  ReadComma(st);
  const int y = ReadNumber(st);
  MovePointer(st, x, y);
}

}  // namespace talemill
