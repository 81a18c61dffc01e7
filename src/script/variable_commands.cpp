// The define block's declarations: aliases, arrays and variable limits.
#include "core/engine_state.h"
#include "core/fatal.h"
#include "script/handlers.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

void CmdNumAlias(EngineState& st, const CommandDef&) {
  std::string name = ReadToken(st);
  ReadComma(st);
  int value = ReadNumber(st);
  DefineNumberAlias(st, name, value);
}

void CmdStrAlias(EngineState& st, const CommandDef&) {
  std::string name = ReadToken(st);
  ReadComma(st);
  std::string text = ReadString(st);
  DefineStringAlias(st, name, text);
}

void CmdDim(EngineState& st, const CommandDef&) {
  if (SkipBlanks(st) != '?') FatalError(st, "エラー", "Dim文の第一引数は~数字です。");
  ++st.ReadPos;
  // The subscripts read here are the highest index of each dimension, not its size: a subscript of
  // 9 declares ten elements, 0 to 9.
  ArrayRef ref = ReadArrayRef(st);
  DeclareArray(st, ref.number, ref.subscripts, ref.count);
}

void CmdIntLimit(EngineState& st, const CommandDef&) {
  int n = ReadOperand(st);
  // This check must come before SetIntLimit, which indexes the limit arrays with n and does not
  // test it.
  CheckNumVarNumber(st, n);
  ReadComma(st);
  int lower = ReadNumber(st);
  ReadComma(st);
  int upper = ReadNumber(st);
  // Both limits are inclusive, and an upper limit of -1 lifts the restriction instead of setting
  // one.
  SetIntLimit(st, n, lower, upper);
}

}  // namespace talemill
