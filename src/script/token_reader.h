#pragma once
// The token reader's body, inline for the execution loop (every command name passes here);
// ReadTokenView in readers.cpp is the same routine for everyone else.
#include <string_view>

#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/name_table.h"
#include "script/command_table.h"
#include "script/dispatch.h"

namespace talemill {

[[noreturn]] void TokenTooLong(EngineState& st, int pos);

inline std::string_view ScanToken(EngineState& st) {
  ScriptState& s = st.script;
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  int len = 0;
  uint32_t hash = kHashSeed;
  if (ClassOf(p[pos]) & kCharNameStart) {
    do {
      if (len == kMaxTokenBytes) TokenTooLong(st, pos);
      uint8_t c = kCharTables.lower[static_cast<uint8_t>(p[pos++])];
      s.token[len++] = static_cast<char>(c);
      hash = HashStep(hash, c);
    } while (ClassOf(p[pos]) & kCharName);
  }
  s.token[len] = '\0';
  s.tokenLength = len;
  s.tokenHash = hash;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  st.ReadPos = pos;
  return std::string_view(s.token, static_cast<size_t>(len));
}

// Dispatch for the execution loop: the plain built-in command runs at once; anything else
// (user commands, '_', the debug trace, a pending reset, unknown names) takes Dispatch.
inline void DispatchCommand(EngineState& st, std::string_view name, uint32_t hash) {
  ScriptState& s = st.script;
  if (!st.shell.systemResetRequested && !s.debug.windowOpen && s.userCommandIndex.Count() == 0) {
    int i = s.commandIndex.Find(name, hash);
    if (i != NameTable::kMissing) {
      const CommandDef& def = *s.commands[static_cast<size_t>(i)];
      if (!def.defineOnly || s.defineMode) {
        def.handler(st, def);
        return;
      }
    }
  }
  Dispatch(st, name, hash);
}

}  // namespace talemill
