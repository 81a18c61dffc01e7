#pragma once
// The two ways into a command that has a PlainRunner: the handler runs it from ReadPos, and the
// runner's uncommon forms go to a general routine that reads from ReadPos.
#include "core/engine_state.h"
#include "script/command_table.h"

namespace talemill {

// The handler of a command whose runner is `run`: from ReadPos, leaving ReadPos where it returns.
// Runners read plain forms without the trace that the debug window shows, so while it is open
// the handler runs `general` instead.
inline void RunFromReadPos(EngineState& st, const CommandDef& cmd, PlainRunner run, CommandHandler general) {
  if (st.script.debug.windowOpen) {
    general(st, cmd);
    return;
  }
  const char* const args = st.ScriptText.c_str() + st.ReadPos;
  const char* const next = run(st, cmd, args);
  st.ReadPos = static_cast<int>(next - st.ScriptText.c_str());
}

// A runner's way out to a routine that reads its arguments from ReadPos.
inline const char* RunGeneral(EngineState& st, const CommandDef& cmd, const char* args, CommandHandler general) {
  st.ReadPos = static_cast<int>(args - st.ScriptText.c_str());
  general(st, cmd);
  return st.ScriptText.c_str() + st.ReadPos;
}

}  // namespace talemill
