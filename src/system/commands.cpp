/*
 * Ties the subsystem's script command words to their handlers in one table and hands it out as a
 * span. The three handlers here pass straight on to the read history and remembered files code,
 * and the backlog handlers are declared in another header. Where several words share a handler,
 * the last value of the row tells it which behaviour is wanted.
 */
#include "system/commands.h"

#include "core/engine_state.h"
#include "script/readers.h"
#include "system/backlog_commands.h"
#include "system/read_history.h"
#include "system/remembered_files.h"

namespace talemill {

namespace {

constexpr bool kDefineOnly = true;

void CmdKidokuSkip(EngineState& st, const CommandDef&) { StartReadHistory(st); }
void CmdKidokuMode(EngineState& st, const CommandDef&) { SetReadSkipOn(st, ReadNumber(st) != 0); }
void CmdGlobalOn(EngineState& st, const CommandDef&) { SetGlobalOn(st); }

// lookbackon and lookbackoff run the same handler and differ only in the 1 or 0 at the end of
// their rows.
const CommandDef kCommands[] = {
    // Read history.
    {"kidokuskip", CmdKidokuSkip, kDefineOnly},
    {"kidokumode", CmdKidokuMode},
    // Files kept between runs.
    {"globalon", CmdGlobalOn, kDefineOnly},
    // The backlog.
    {"lookbackon", CmdLookbackOn, false, 1},
    {"lookbackoff", CmdLookbackOn, false, 0},
    {"maxkaisoupage", CmdMaxKaisouPage, kDefineOnly},
    {"lookbackflush", CmdLookbackFlush},
    {"lookbackcolor", CmdLookbackColor, kDefineOnly},
    {"lookbackbutton", CmdLookbackButton, kDefineOnly},
    {"lookbacksp", CmdLookbackSp, kDefineOnly},
    {"getlog", CmdGetLog, false, kPageText},
    {"getlogtext", CmdGetLog, false, kLineless},
    {"gettaglog", CmdGetLog, false, kSpeaker},
    {"gettext", CmdGetText},
};

}  // namespace

CommandSpan SystemCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
