#pragma once

namespace talemill {
struct EngineState;
// Registers every subsystem's command table with the dispatcher.
void RegisterAllCommands(EngineState& st);
}  // namespace talemill
