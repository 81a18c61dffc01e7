/*
 * Declares the command functions in two calling forms. Handlers read their arguments from
 * st.ReadPos and leave it where they stopped; the functions that return const char* are runners,
 * which take a pointer to their arguments inside ScriptText and return the place to go on from.
 * RunFromReadPos in plain_runner.h turns a runner into a handler, and RunGeneral lets a runner
 * hand its uncommon forms to a routine of the handler kind. The CommandDef passed along carries
 * `arg`, by which one function can serve several commands.
 */
#pragma once
// The script subsystem's command handlers; the table that names them is in commands.cpp.
#include "script/command_table.h"

namespace talemill {

// Control flow (control_commands.cpp).
void CmdGoto(EngineState& st, const CommandDef& cmd);
void CmdGosub(EngineState& st, const CommandDef& cmd);
void CmdReturn(EngineState& st, const CommandDef& cmd);
void CmdNoReturn(EngineState& st, const CommandDef& cmd);
void CmdFor(EngineState& st, const CommandDef& cmd);
void CmdNext(EngineState& st, const CommandDef& cmd);
// As with the other runners, the result must point into the current ScriptText, because
// RunFromReadPos subtracts c_str() from it to get the new ReadPos. A pointer into the text does
// not survive a change of that string.
const char* RunNext(EngineState& st, const CommandDef& cmd, const char* args);
void CmdBreak(EngineState& st, const CommandDef& cmd);
void CmdIf(EngineState& st, const CommandDef& cmd);  // arg 1: notif
const char* RunIf(EngineState& st, const CommandDef& cmd, const char* args);
const char* RunNotIf(EngineState& st, const CommandDef& cmd, const char* args);
void CmdSkip(EngineState& st, const CommandDef& cmd);
void CmdJumpForward(EngineState& st, const CommandDef& cmd);
void CmdJumpBack(EngineState& st, const CommandDef& cmd);
void CmdTableGoto(EngineState& st, const CommandDef& cmd);
void CmdDefSub(EngineState& st, const CommandDef& cmd);
void CmdGetParam(EngineState& st, const CommandDef& cmd);
void CmdGame(EngineState& st, const CommandDef& cmd);
void CmdReset(EngineState& st, const CommandDef& cmd);
void CmdDefineReset(EngineState& st, const CommandDef& cmd);
void CmdEnd(EngineState& st, const CommandDef& cmd);

// Variables and definitions (variable_commands.cpp).
void CmdNumAlias(EngineState& st, const CommandDef& cmd);
void CmdStrAlias(EngineState& st, const CommandDef& cmd);
void CmdDim(EngineState& st, const CommandDef& cmd);
void CmdIntLimit(EngineState& st, const CommandDef& cmd);

// Numbers (data_commands.cpp).
void CmdMov(EngineState& st, const CommandDef& cmd);
// RunFromReadPos bypasses a runner while the debug window is open, so a runner and the general
// handler paired with it must give the same result and stop at the same place.
const char* RunMov(EngineState& st, const CommandDef& cmd, const char* args);
void CmdMovN(EngineState& st, const CommandDef& cmd);  // arg: how many numbers
void CmdMovl(EngineState& st, const CommandDef& cmd);
void CmdAdd(EngineState& st, const CommandDef& cmd);
const char* RunAdd(EngineState& st, const CommandDef& cmd, const char* args);
void CmdArithmetic(EngineState& st, const CommandDef& cmd);  // arg: '-', '*', '/', '%'
void CmdIncDec(EngineState& st, const CommandDef& cmd);      // arg: +1 or -1
void CmdRnd(EngineState& st, const CommandDef& cmd);
void CmdRnd2(EngineState& st, const CommandDef& cmd);
void CmdTrig(EngineState& st, const CommandDef& cmd);  // arg: 's', 'c', 't'
void CmdGetVersion(EngineState& st, const CommandDef& cmd);
void CmdGetRet(EngineState& st, const CommandDef& cmd);

// Strings (string_commands.cpp).
void CmdItoa(EngineState& st, const CommandDef& cmd);  // arg 1: full-width digits
void CmdAtoi(EngineState& st, const CommandDef& cmd);
void CmdLen(EngineState& st, const CommandDef& cmd);
void CmdMid(EngineState& st, const CommandDef& cmd);
void CmdCmp(EngineState& st, const CommandDef& cmd);
void CmdSplit(EngineState& st, const CommandDef& cmd);

// Clock, files and the system (system_commands.cpp).
void CmdDateTime(EngineState& st, const CommandDef& cmd);  // arg 0: date, 1: time
void CmdFileExist(EngineState& st, const CommandDef& cmd);
void CmdLabelExist(EngineState& st, const CommandDef& cmd);
void CmdFileCreate(EngineState& st, const CommandDef& cmd);
void CmdFileRemove(EngineState& st, const CommandDef& cmd);
void CmdReadFile(EngineState& st, const CommandDef& cmd);
void CmdGetReg(EngineState& st, const CommandDef& cmd);
void CmdGetIni(EngineState& st, const CommandDef& cmd);
void CmdShell(EngineState& st, const CommandDef& cmd);
void CmdWinExec(EngineState& st, const CommandDef& cmd);
void CmdVersionStr(EngineState& st, const CommandDef& cmd);

// CSV files (csv_commands.cpp).
void CmdCsvOpen(EngineState& st, const CommandDef& cmd);
void CmdCsvClose(EngineState& st, const CommandDef& cmd);
void CmdCsvRead(EngineState& st, const CommandDef& cmd);
void CmdCsvEof(EngineState& st, const CommandDef& cmd);
void CmdCsvWrite(EngineState& st, const CommandDef& cmd);

// Option flags and debugging (option_commands.cpp).
void CmdOptionFlag(EngineState& st, const CommandDef& cmd);  // arg: which flag
// Depends on `automode` being registered: the name is looked up at each call, and nothing happens
// when it is not found.
void CmdModeExt(EngineState& st, const CommandDef& cmd);
// Adds to a list, so repeated commands accumulate instead of replacing the earlier number.
void CmdWindowChip(EngineState& st, const CommandDef& cmd);
// Keeps a single level, so the last command wins.
void CmdDebugLog(EngineState& st, const CommandDef& cmd);
// Reads no arguments from the script.
void CmdCreateDebugWindow(EngineState& st, const CommandDef& cmd);
// Needs a numeric variable as its argument and stores 1 or 0 there; any other argument is a fatal
// error.
void CmdChkDbg(EngineState& st, const CommandDef& cmd);

}  // namespace talemill
