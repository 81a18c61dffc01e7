#pragma once
// Handlers of the menu customisation commands (define block only).
#include "script/command_table.h"

namespace talemill {

void ResetMenuCommand(EngineState& st, const CommandDef& cmd);
void InsertMenuCommand(EngineState& st, const CommandDef& cmd);
void KillMenuCommand(EngineState& st, const CommandDef& cmd);
void DeleteMenuCommand(EngineState& st, const CommandDef& cmd);

}  // namespace talemill
