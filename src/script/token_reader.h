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

// A name just read into the token buffer, with its first word (zero-padded) kept in a register.
struct ScannedName {
  uint64_t head;
  uint32_t hash;
  int length;
};

// ScanName's way for names of eight bytes or more.
ScannedName ScanLongName(EngineState& st, const char* p, int pos);

// The name at `at`, whose first byte `first` starts a name, gathered into one word in lower
// case: its length when it is shorter than eight bytes, else 8 (the NUL after the text ends any
// name).
inline int GatherShortName(const char* at, char first, uint64_t& word) {
  const uint8_t* q = reinterpret_cast<const uint8_t*>(at);
  word = kCharTables.nameLower[static_cast<uint8_t>(first)];
  int len = 1;
  // Unrolled, so that each byte's shift is a constant.
#pragma GCC unroll 7
  for (; len < 8; ++len) {
    const uint64_t c = kCharTables.nameLower[q[len]];
    if (c == 0) break;
    word |= c << (8 * len);
  }
  return len;
}

// A short name gathered by GatherShortName, hashed and stored in the token buffer at once.
inline ScannedName StoreShortName(EngineState& st, uint64_t word, int len) {
  ScriptState& s = st.script;
  const uint32_t hash = HashResult(HashWordStep(0, word));
  std::memcpy(s.token, &word, sizeof word);
  s.tokenLength = len;
  s.tokenHash = hash;
  return {word, hash, len};
}

// The name at `at` in the text `p`, whose first byte `first` starts a name, into the token
// buffer in lower case, with its length and hash.
inline ScannedName ScanNameAt(EngineState& st, const char* p, const char* at, char first) {
  uint64_t word;
  const int len = GatherShortName(at, first, word);
  return len < 8 ? StoreShortName(st, word, len) : ScanLongName(st, p, static_cast<int>(at - p));
}

inline ScannedName ScanName(EngineState& st, const char* p, int pos, char first) {
  return ScanNameAt(st, p, p + pos, first);
}

inline std::string_view ScanToken(EngineState& st) {
  ScriptState& s = st.script;
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  if (ClassOf(p[pos]) & kCharNameStart) {
    pos += ScanName(st, p, pos, p[pos]).length;
  } else {
    std::memset(s.token, 0, 8);
    s.tokenLength = 0;
    s.tokenHash = HashName({});
  }
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  st.ReadPos = pos;
  return std::string_view(s.token, static_cast<size_t>(s.tokenLength));
}

// The index in the command list of the built-in command of the name just read by ScanName,
// define-only or not, or NameTable::kMissing.
inline int FindCommandIndex(const EngineState& st, const ScannedName& name) {
  const ScriptState& s = st.script;
  // Command names are ASCII: a short one is found by its first word alone.
  return name.length < 8 ? s.commandIndex.FindShort(name.head, name.hash)
                         : s.commandIndex.FindPadded(s.token, name.head, static_cast<uint32_t>(name.length), name.hash);
}

// ScanNameAt for a command name, with `index` set as FindCommandIndex would: each way of
// scanning has its own look-up, so that the length is not tested again.
inline ScannedName ScanCommandName(EngineState& st, const char* p, const char* at, char first, int& index) {
  const ScriptState& s = st.script;
  uint64_t word;
  const int len = GatherShortName(at, first, word);
  if (len < 8) [[likely]] {
    const ScannedName name = StoreShortName(st, word, len);
    index = s.commandIndex.FindShort(name.head, name.hash);  // command names are ASCII
    return name;
  }
  const ScannedName name = ScanLongName(st, p, static_cast<int>(at - p));
  index = FindCommandIndex(st, name);
  return name;
}

// The built-in command of the name just read by ScanName, define-only or not, or nullptr.
inline const CommandDef* FindCommandOf(const EngineState& st, const ScannedName& name) {
  const int i = FindCommandIndex(st, name);
  return i == NameTable::kMissing ? nullptr : &st.script.commands[static_cast<size_t>(i)];
}

// The built-in command of the name just scanned when it may run here (define-only names only in
// the define block), else nullptr.
inline const CommandDef* FindBuiltIn(const EngineState& st, const ScannedName& name) {
  const CommandDef* def = FindCommandOf(st, name);
  return def && (!def->defineOnly || st.script.defineMode) ? def : nullptr;
}

// Dispatch for the execution loop, of the name just read by ScanName: the plain built-in
// command runs at once; anything else (user commands, '_', the debug trace, a pending reset,
// unknown names) takes Dispatch.
inline void DispatchToken(EngineState& st, const ScannedName& name) {
  ScriptState& s = st.script;
  if (!IsWorkPending(st, PendingWork::Reset) && !s.debug.windowOpen && s.userCommandIndex.Count() == 0) {
    if (const CommandDef* def = FindBuiltIn(st, name)) {
      def->handler(st, *def);
      return;
    }
  }
  Dispatch(st, std::string_view(s.token, static_cast<size_t>(name.length)), name.hash);
}

}  // namespace talemill
