// The define block's option flags and the debugging commands.
#include <memory>

#include "core/engine_state.h"
#include "script/debug_trace.h"
#include "core/fatal.h"
#include "script/dispatch.h"
#include "script/game_files.h"
#include "script/handlers.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

// The array order is a contract with the command definitions, whose `arg` is the index: 0 is
// noLoadError and 8 is labelLog. An index outside the array gives null, and CmdOptionFlag then
// does nothing.
bool* Flag(ScriptOptions& o, int which) {
  bool* flags[] = {&o.noLoadError, &o.noDv,       &o.waveInSkip, &o.useWheel, &o.useEscSpace,
                   &o.ctrlAlt,     &o.errorSave, &o.fileLog,    &o.labelLog};
  return which >= 0 && which < static_cast<int>(std::size(flags)) ? flags[which] : nullptr;
}

}  // namespace

void CmdOptionFlag(EngineState& st, const CommandDef& cmd) {
  if (bool* flag = Flag(st.script.options, cmd.arg)) *flag = true;
}

// The handler gets the definition that was found, not this command's own, so it sees the `arg`
// meant for `automode`.
void CmdModeExt(EngineState& st, const CommandDef&) {
  // The same as `automode`, which the text subsystem registers.
  if (const CommandDef* automode = FindCommand(st, "automode")) automode->handler(st, *automode);
}

void CmdWindowChip(EngineState& st, const CommandDef&) { st.script.options.windowChips.push_back(ReadNumber(st)); }

void CmdDebugLog(EngineState& st, const CommandDef&) { st.script.debug.logLevel = ReadNumber(st); }

void CmdCreateDebugWindow(EngineState& st, const CommandDef&) { OpenDebugWindow(st); }

void CmdChkDbg(EngineState& st, const CommandDef&) {
  if (SkipBlanks(st) != '%') FatalError(st, "構文エラー", "chkdbgの第一引数は数字変数です。");
  ++st.ReadPos;
  // Reads the variable's number, not its value: "%5" gives 5. It is checked before the store that
  // uses it.
  int var = ReadOperand(st);
  CheckNumVarNumber(st, var);
  // Only the presence of the file counts; its contents are not read.
  SetNumVar(st, var, GameFileExists(st, "58027394") ? 1 : 0);
}

}  // namespace talemill
