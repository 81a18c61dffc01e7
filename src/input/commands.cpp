#include "input/commands.h"

#include "input/command_handlers.h"

namespace talemill {

namespace {

constexpr bool kDefineOnly = true;

const CommandDef kCommands[] = {
    // Choices.
    {"select", CmdSelect, false, 0},
    {"selgosub", CmdSelect, false, 1},
    {"selnum", CmdSelnum},
    {"csel", CmdCsel},
    {"cselgoto", CmdCselGoto},
    {"getcselnum", CmdGetCselNum},
    {"getcselstr", CmdGetCselStr},
    {"nextcsel", CmdNextCsel},
    {"selectcolor", CmdSelectColor, kDefineOnly},
    {"menuselectcolor", CmdMenuSelectColor, kDefineOnly},
    {"mojitype", CmdMojiType},
    // The pointer.
    {"isdown", CmdIsDown},
    {"getmousepos", CmdGetMousePos},
    {"movemousecursor", CmdMoveMouseCursor},
};

}  // namespace

CommandSpan InputCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
