/*
 * Pushes and pops the frames of the script's call stack and keeps callDepth in step with them, so
 * the limit test at each push needs no walk over the frames.
 */
#include "script/call_stack.h"

#include "core/engine_state.h"
#include "core/fatal.h"

namespace talemill {

void PushSubroutine(EngineState& st, int returnOffset, FrameKind kind, std::string_view overflowMessage,
                    char waitMark) {
  ScriptState& s = st.script;
  if (s.callDepth >= kCallStackEntries) FatalError(st, "スタックエラー", overflowMessage);
  CallFrame f;
  f.kind = kind;
  f.offset = returnOffset;
  f.waitMark = waitMark;
  s.frames.push_back(f);
  s.callDepth += 1;
}

CallFrame* TopFrame(EngineState& st) { return st.script.frames.empty() ? nullptr : &st.script.frames.back(); }

void PopFrame(EngineState& st) {
  ScriptState& s = st.script;
  if (s.frames.empty()) return;
  // A loop gives back four because `for` adds four when it pushes its own frame; any other figure
  // would let callDepth drift away from the frames.
  s.callDepth -= s.frames.back().kind == FrameKind::ForLoop ? 4 : 1;
  s.frames.pop_back();
}

void ClearCallStack(EngineState& st) {
  st.script.frames.clear();
  st.script.callDepth = 0;
}

}  // namespace talemill
