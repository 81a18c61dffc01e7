/*
 * Ties each script command name of this subsystem to its handler in one constant table and hands
 * that table out as a span. An entry also says whether the command belongs to the define block,
 * which variant of a shared handler it wants, and whether the execution loop may run the next
 * statement at once. A few frequent commands carry a runner as well, which the loop can call with
 * a pointer to the arguments instead of going through ReadPos.
 */
#include "script/commands.h"

#include "script/handlers.h"

namespace talemill {

namespace {

// The option flags' numbers in CmdOptionFlag.
enum OptionFlag { kNoLoadError, kNoDv, kWaveDemo, kUseWheel, kUseEscSpc, kCtrlAlt, kErrorSave, kFileLog, kLabelLog };

// Stands in the third field of an entry, where a bare true would not show which flag is meant.
constexpr bool kDefineOnly = true;
constexpr bool kPlain = true;  // see CommandDef::plain

// Where several names share a handler, arg tells them apart: CmdMovN gets the number of values (3
// for mov3), CmdArithmetic the operator character, CmdIncDec the amount to add, CmdOptionFlag one
// of the numbers above. Set kPlain only for a command that leaves alone what the loop checks
// between statements. defsub adds a user command, game ends the define block and definereset
// raises a run flag, so none of them is plain. A runner goes only with a plain entry, as in if,
// notif, next, mov and add.
const CommandDef kCommands[] = {
    // Control flow.
    {"goto", CmdGoto, false, 0, kPlain},
    {"gosub", CmdGosub, false, 0, kPlain},
    {"return", CmdReturn},  // not plain: returning into text resumes its click wait
    {"noreturn", CmdNoReturn, false, 0, kPlain},
    {"for", CmdFor, false, 0, kPlain},
    {"next", CmdNext, false, 0, kPlain, RunNext},
    {"break", CmdBreak, false, 0, kPlain},
    {"if", CmdIf, false, 0, kPlain, RunIf},
    {"notif", CmdIf, false, 1, kPlain, RunNotIf},
    {"skip", CmdSkip, false, 0, kPlain},
    {"jumpf", CmdJumpForward, false, 0, kPlain},
    {"jumpb", CmdJumpBack, false, 0, kPlain},
    {"tablegoto", CmdTableGoto, false, 0, kPlain},
    {"defsub", CmdDefSub, kDefineOnly},
    {"getparam", CmdGetParam, false, 0, kPlain},
    {"game", CmdGame, kDefineOnly},
    {"reset", CmdReset},
    {"definereset", CmdDefineReset},
    {"end", CmdEnd},
    // Declarations.
    {"numalias", CmdNumAlias, kDefineOnly},
    {"stralias", CmdStrAlias, kDefineOnly},
    {"dim", CmdDim, kDefineOnly},
    {"intlimit", CmdIntLimit, kDefineOnly},
    // Numbers.
    {"mov", CmdMov, false, 0, kPlain, RunMov},
    {"mov3", CmdMovN, false, 3, kPlain},
    {"mov4", CmdMovN, false, 4, kPlain},
    {"mov5", CmdMovN, false, 5, kPlain},
    {"mov6", CmdMovN, false, 6, kPlain},
    {"mov7", CmdMovN, false, 7, kPlain},
    {"mov8", CmdMovN, false, 8, kPlain},
    {"mov9", CmdMovN, false, 9, kPlain},
    {"mov10", CmdMovN, false, 10, kPlain},
    {"movl", CmdMovl, false, 0, kPlain},
    {"add", CmdAdd, false, 0, kPlain, RunAdd},
    {"sub", CmdArithmetic, false, '-', kPlain},
    {"mul", CmdArithmetic, false, '*', kPlain},
    {"div", CmdArithmetic, false, '/', kPlain},
    {"mod", CmdArithmetic, false, '%', kPlain},
    {"inc", CmdIncDec, false, 1, kPlain},
    {"dec", CmdIncDec, false, -1, kPlain},
    {"rnd", CmdRnd, false, 0, kPlain},
    {"rnd2", CmdRnd2, false, 0, kPlain},
    {"sin", CmdTrig, false, 's', kPlain},
    {"cos", CmdTrig, false, 'c', kPlain},
    {"tan", CmdTrig, false, 't', kPlain},
    {"getversion", CmdGetVersion},
    {"getret", CmdGetRet, false, 0, kPlain},
    // Strings.
    {"itoa", CmdItoa, false, 0, kPlain},
    {"itoa2", CmdItoa, false, 1, kPlain},
    {"atoi", CmdAtoi, false, 0, kPlain},
    {"len", CmdLen, false, 0, kPlain},
    {"mid", CmdMid, false, 0, kPlain},
    {"cmp", CmdCmp, false, 0, kPlain},
    {"split", CmdSplit, false, 0, kPlain},
    // Clock, files and the system.
    {"date", CmdDateTime, false, 0},
    {"time", CmdDateTime, false, 1},
    {"fileexist", CmdFileExist},
    {"labelexist", CmdLabelExist},
    {"filecreate", CmdFileCreate},
    {"fileremove", CmdFileRemove},
    {"readfile", CmdReadFile},
    {"getreg", CmdGetReg},
    {"getini", CmdGetIni},
    {"shell", CmdShell},
    {"winexec", CmdWinExec},
    {"versionstr", CmdVersionStr, kDefineOnly},
    // CSV files.
    {"csvopen", CmdCsvOpen},
    {"csvclose", CmdCsvClose},
    {"csvread", CmdCsvRead},
    {"csveof", CmdCsvEof},
    {"csvwrite", CmdCsvWrite},
    // Option flags and debugging.
    {"noloaderror", CmdOptionFlag, kDefineOnly, kNoLoadError},
    {"nodv", CmdOptionFlag, kDefineOnly, kNoDv},
    {"mode_wave_demo", CmdOptionFlag, kDefineOnly, kWaveDemo},
    {"usewheel", CmdOptionFlag, kDefineOnly, kUseWheel},
    {"useescspc", CmdOptionFlag, kDefineOnly, kUseEscSpc},
    {"ctrlalt", CmdOptionFlag, kDefineOnly, kCtrlAlt},
    {"errorsave", CmdOptionFlag, kDefineOnly, kErrorSave},
    {"filelog", CmdOptionFlag, kDefineOnly, kFileLog},
    {"labellog", CmdOptionFlag, kDefineOnly, kLabelLog},
    {"mode_ext", CmdModeExt, kDefineOnly},
    {"windowchip", CmdWindowChip, kDefineOnly},
    {"debuglog", CmdDebugLog},
    {"createdebugwindow", CmdCreateDebugWindow, kDefineOnly},
    {"chkdbg", CmdChkDbg, kDefineOnly},
};

}  // namespace

// The span points into the constant table, which lives as long as the program, so the caller may
// keep it without copying.
CommandSpan ScriptCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
