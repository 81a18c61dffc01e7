#pragma once
// The handlers of the input subsystem's commands (the table is in commands.cpp).
#include "script/command_table.h"

namespace talemill {

// Choices (choice_commands.cpp).
void CmdSelect(EngineState& st, const CommandDef& cmd);
void CmdSelnum(EngineState& st, const CommandDef& cmd);
void CmdCsel(EngineState& st, const CommandDef& cmd);
void CmdCselGoto(EngineState& st, const CommandDef& cmd);
void CmdGetCselNum(EngineState& st, const CommandDef& cmd);
void CmdGetCselStr(EngineState& st, const CommandDef& cmd);
void CmdNextCsel(EngineState& st, const CommandDef& cmd);
void CmdSelectColor(EngineState& st, const CommandDef& cmd);
void CmdMenuSelectColor(EngineState& st, const CommandDef& cmd);
void CmdMojiType(EngineState& st, const CommandDef& cmd);

// The pointer (pointer_commands.cpp).
void CmdIsDown(EngineState& st, const CommandDef& cmd);
void CmdGetMousePos(EngineState& st, const CommandDef& cmd);
void CmdMoveMouseCursor(EngineState& st, const CommandDef& cmd);

}  // namespace talemill
