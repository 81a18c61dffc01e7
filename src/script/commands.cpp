#include "script/commands.h"

#include "script/handlers.h"

namespace talemill {

namespace {

// The option flags' numbers in CmdOptionFlag.
enum OptionFlag { kNoLoadError, kNoDv, kWaveDemo, kUseWheel, kUseEscSpc, kCtrlAlt, kErrorSave, kFileLog, kLabelLog };

constexpr bool kDefineOnly = true;

const CommandDef kCommands[] = {
    // Control flow.
    {"goto", CmdGoto},
    {"gosub", CmdGosub},
    {"return", CmdReturn},
    {"noreturn", CmdNoReturn},
    {"for", CmdFor},
    {"next", CmdNext},
    {"break", CmdBreak},
    {"if", CmdIf, false, 0},
    {"notif", CmdIf, false, 1},
    {"skip", CmdSkip},
    {"jumpf", CmdJumpForward},
    {"jumpb", CmdJumpBack},
    {"tablegoto", CmdTableGoto},
    {"defsub", CmdDefSub, kDefineOnly},
    {"getparam", CmdGetParam},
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
    {"mov", CmdMov},
    {"mov3", CmdMovN, false, 3},
    {"mov4", CmdMovN, false, 4},
    {"mov5", CmdMovN, false, 5},
    {"mov6", CmdMovN, false, 6},
    {"mov7", CmdMovN, false, 7},
    {"mov8", CmdMovN, false, 8},
    {"mov9", CmdMovN, false, 9},
    {"mov10", CmdMovN, false, 10},
    {"movl", CmdMovl},
    {"add", CmdAdd},
    {"sub", CmdArithmetic, false, '-'},
    {"mul", CmdArithmetic, false, '*'},
    {"div", CmdArithmetic, false, '/'},
    {"mod", CmdArithmetic, false, '%'},
    {"inc", CmdIncDec, false, 1},
    {"dec", CmdIncDec, false, -1},
    {"rnd", CmdRnd},
    {"rnd2", CmdRnd2},
    {"sin", CmdTrig, false, 's'},
    {"cos", CmdTrig, false, 'c'},
    {"tan", CmdTrig, false, 't'},
    {"getversion", CmdGetVersion},
    {"getret", CmdGetRet},
    // Strings.
    {"itoa", CmdItoa, false, 0},
    {"itoa2", CmdItoa, false, 1},
    {"atoi", CmdAtoi},
    {"len", CmdLen},
    {"mid", CmdMid},
    {"cmp", CmdCmp},
    {"split", CmdSplit},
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

CommandSpan ScriptCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
