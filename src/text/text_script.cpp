#include "text/text_script.h"

#include "core/engine_state.h"
#include "core/fatal.h"
#include "text/click_wait.h"

namespace talemill {

void PushReturnFrame(EngineState& st, int offset) {
  ScriptState& s = st.script;
  if (s.callDepth > 999) FatalError(st, "スタックエラー", "textgosub処理のせいでスタックが溢れました。");
  CallFrame frame;
  frame.kind = FrameKind::Subroutine;
  frame.offset = offset;
  s.frames.push_back(frame);
  s.callDepth += 1;
  // A script that routes its text through these routines turns save points on again itself.
  RunSavePointStop(st);
}

void MoveReturnOffset(EngineState& st, int delta) {
  if (!st.script.frames.empty()) st.script.frames.back().offset += delta;
}

int ReturnOffset(const EngineState& st) { return st.script.frames.empty() ? -1 : st.script.frames.back().offset; }

void SetReturnOffset(EngineState& st, int offset) {
  if (!st.script.frames.empty()) st.script.frames.back().offset = offset;
}

}  // namespace talemill
