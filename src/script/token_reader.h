#pragma once
// The token reader's body, inline for the execution loop (every command name passes here);
// ReadTokenView in readers.cpp is the same routine for everyone else.
#include <cstring>
#include <string_view>

#include "core/char_class.h"
#include "core/engine_state.h"
#include "core/name_table.h"
#include "script/command_table.h"
#include "script/dispatch.h"

namespace talemill {

[[noreturn]] void TokenTooLong(EngineState& st, int pos);
// ScanName's way for names of eight bytes or more and for the last bytes of the text.
int ScanLongName(EngineState& st, const char* p, int pos);

// The name at `pos` (whose first byte starts a name) into the token buffer in lower case, with
// its length and hash; the position after it. A name shorter than eight bytes is gathered into
// one word in a register, stored and hashed at once; the NUL after the text ends any name.
inline int ScanName(EngineState& st, const char* p, int pos) {
  ScriptState& s = st.script;
  const uint8_t* q = reinterpret_cast<const uint8_t*>(p) + pos;
  uint64_t word = kCharTables.nameLower[q[0]];
  for (int len = 1; len < 8; ++len) {
    const uint64_t c = kCharTables.nameLower[q[len]];
    if (c == 0) {
      std::memcpy(s.token, &word, sizeof word);
      s.tokenLength = len;
      s.tokenHash = static_cast<uint32_t>(HashWordStep(HashStart(static_cast<size_t>(len)), word));
      return pos + len;
    }
    word |= c << (8 * len);
  }
  return ScanLongName(st, p, pos);
}

inline std::string_view ScanToken(EngineState& st) {
  ScriptState& s = st.script;
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  if (ClassOf(p[pos]) & kCharNameStart) {
    pos = ScanName(st, p, pos);
  } else {
    std::memset(s.token, 0, 8);
    s.tokenLength = 0;
    s.tokenHash = HashName({});
  }
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  st.ReadPos = pos;
  return std::string_view(s.token, static_cast<size_t>(s.tokenLength));
}

// Dispatch for the execution loop, of the name just read into the token buffer: the plain
// built-in command runs at once; anything else (user commands, '_', the debug trace, a pending
// reset, unknown names) takes Dispatch.
inline void DispatchToken(EngineState& st) {
  ScriptState& s = st.script;
  if (!st.shell.systemResetRequested && !s.debug.windowOpen && s.userCommandIndex.Count() == 0) {
    int i = s.commandIndex.FindPadded(s.token, static_cast<uint32_t>(s.tokenLength), s.tokenHash);
    if (i != NameTable::kMissing) {
      const CommandDef& def = *s.commands[static_cast<size_t>(i)];
      if (!def.defineOnly || s.defineMode) {
        def.handler(st, def);
        return;
      }
    }
  }
  Dispatch(st, std::string_view(s.token, static_cast<size_t>(s.tokenLength)), s.tokenHash);
}

}  // namespace talemill
