#include "script/commands.h"

#include "core/engine_state.h"
#include "core/exit.h"
#include "core/fatal.h"
#include "script/labels.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

void CmdGame(EngineState& st, const CommandDef&) {
  st.script.defineEnded = true;
  if (st.hooks.defineBlockEnded) st.hooks.defineBlockEnded(st);
}

void CmdEnd(EngineState& st, const CommandDef&) {
  if (st.hooks.finalizeLayerPlugins) st.hooks.finalizeLayerPlugins(st);
  EndRun(st, kExitOk);
}

void CmdGoto(EngineState& st, const CommandDef&) {
  std::string label = ReadLabel(st);
  GotoLabel(st, label);
}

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
  ArrayRef ref = ReadArrayRef(st);
  DeclareArray(st, ref.number, ref.subscripts, ref.count);
}

void CmdIntLimit(EngineState& st, const CommandDef&) {
  int n = ReadOperand(st);
  CheckNumVarNumber(st, n);
  ReadComma(st);
  int lower = ReadNumber(st);
  ReadComma(st);
  int upper = ReadNumber(st);
  SetIntLimit(st, n, lower, upper);
}

const CommandDef kCommands[] = {
    {"game", CmdGame, true},
    {"end", CmdEnd},
    {"goto", CmdGoto},
    {"numalias", CmdNumAlias, true},
    {"stralias", CmdStrAlias, true},
    {"dim", CmdDim, true},
    {"intlimit", CmdIntLimit, true},
};

}  // namespace

CommandSpan ScriptCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
