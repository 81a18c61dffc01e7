#pragma once
// Inline forms of the readers and the store that every variable command uses, for their plain
// cases. Any other form goes to the general reader in readers.cpp, which gives the same result
// or reports the same error.
#include "core/char_class.h"
#include "core/engine_state.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

inline char FastSkipBlanks(EngineState& st) {
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  st.ReadPos = pos;
  return p[pos];
}

// ReadOperand for the number after a variable's '%' or '$' (not checked). One to four digits
// at ReadPos are read here; longer literals (which ReadOperand may refuse), blanks before the
// number and every other operand go to ReadOperand.
inline int ReadVariableNumber(EngineState& st) {
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  unsigned n = static_cast<unsigned>(static_cast<uint8_t>(p[pos])) - '0';
  if (n < 10) {
    for (int i = 1;; ++i) {
      const unsigned digit = static_cast<unsigned>(static_cast<uint8_t>(p[pos + i])) - '0';
      if (digit >= 10) {
        pos += i;
        while (ClassOf(p[pos]) & kCharBlank) ++pos;
        st.ReadPos = pos;
        return static_cast<int>(n);
      }
      if (i == 4) break;
      n = n * 10 + digit;
    }
  }
  return ReadOperand(st);
}

// ReadVariableNumber, checked to be a numeric variable's (CheckNumVarNumber).
inline int ReadNumVarNumber(EngineState& st) {
  const int n = ReadVariableNumber(st);
  if (static_cast<unsigned>(n) >= static_cast<unsigned>(kVariableCount)) CheckNumVarNumber(st, n);
  return n;
}

// ReadComma when the comma is there.
inline char FastReadComma(EngineState& st) {
  const char* p = st.ScriptText.c_str();
  int pos = st.ReadPos;
  while (ClassOf(p[pos]) & kCharBlank) ++pos;
  if (p[pos] != ',') return ReadComma(st);
  do ++pos;
  while (ClassOf(p[pos]) & kCharBlank);
  st.ReadPos = pos;
  return p[pos];
}

// SetNumVar for a number already checked.
inline void FastSetNumVar(EngineState& st, int n, int value) {
  st.script.numVars[static_cast<size_t>(n)] = value;
  if (!st.script.limitedVars.empty()) ApplyIntLimits(st);
}

}  // namespace talemill
