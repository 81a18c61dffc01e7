#pragma once
#include <vector>

#include "script/command_table.h"

namespace talemill {
struct EngineState;
// Every subsystem's command table, in the order they are registered.
std::vector<CommandSpan> AllCommandTables();
// Registers every subsystem's command table with the dispatcher.
void RegisterAllCommands(EngineState& st);
}  // namespace talemill
