// Script text is outside data: the readers, expressions, conditions, label table and the
// define-block loop must refuse any bytes with an error box and never crash or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "core/exit.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "script/execute.h"
#include "script/expression.h"
#include "script/labels.h"
#include "script/readers.h"

namespace {

using namespace talemill;

struct FuzzEngine : EngineState {
  int turns = 0;
};

// Bounds a run: scripts may loop forever on purpose.
void CountTurn(EngineState& st) {
  if (++static_cast<FuzzEngine&>(st).turns > 20000) EndRun(st, kExitTimeLimit);
}

// The same bound from the message pump, which the loop calls every few thousand statements:
// with no work pending, plain commands run back to back in the loop's fast path.
int CountPump(EngineState& st, PumpVariant) {
  if (++static_cast<FuzzEngine&>(st).turns > 5) EndRun(st, kExitTimeLimit);
  return 0;
}

template <typename Body>
void Run(const std::string& script, Body body, bool workEveryStatement = true) {
  auto st = std::make_unique<FuzzEngine>();
  if (workEveryStatement) {
    RegisterPendingWork(*st, PendingWork::Traps, CountTurn);  // stays pending: every statement
    SetPendingWork(*st, PendingWork::Traps);
  } else {
    st->hooks.pump = CountPump;
  }
  st->ScriptText = script;
  st->ScriptLength = static_cast<int>(script.size());
  PrepareScriptStart(*st);
  RegisterCommands(*st, ScriptCommands());
  try {
    body(*st);
  } catch (const EngineExit&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Run(text, [](EngineState& st) { ReadNumber(st); });
  Run(text, [](EngineState& st) { ReadString(st); });
  Run(text, [](EngineState& st) { EvalCondition(st, ConditionMode::If); });
  for (bool workEveryStatement : {true, false}) {
    Run(
        "*define\n" + text + "\n",
        [](EngineState& st) {
          BuildLabelTable(st);
          ExecuteScript(st, ExecMode::Define);
          GotoLabel(st, "start");
          ExecuteScript(st, ExecMode::Game);
        },
        workEveryStatement);
  }
  return 0;
}
