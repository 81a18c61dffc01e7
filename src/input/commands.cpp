/*
 * Ties the script names of the input commands to their handlers in one constant table, which
 * InputCommands hands out as a span. A row holds the name and the handler, then optionally the
 * define-only flag and a number. Where several names share a handler, the number is what tells it
 * which behaviour is wanted. Rows that stop after the handler take the defaults of CommandDef.
 */
#include "input/commands.h"

#include "input/command_handlers.h"

namespace talemill {

namespace {

// Names the third field of a row, where a bare true would say little. Rows that write false there
// mostly do so to reach the number behind it.
constexpr bool kDefineOnly = true;

// The numbers of the button options, as the handlers in button_table.cpp count them.
enum { kMask, kArea, kDown, kTime, kTime2 };
// Counts from 0 again: kGetPageUp equals kMask, which does no harm because this list goes to
// CmdButtonSwitch and the other to CmdButtonNumberOption. A name inserted in the middle shifts
// those after it (kSpaceNoCode is 9 now), so the handler's own count must move with it.
enum {
  kGetPageUp, kGetPage, kGetInsert, kGetZxc, kGetEnter, kGetTab, kGetFunction, kGetCursor, kGetSkipOff,
  kSpaceNoCode, kTransparentMiss, kNoWindowErase, kNoStartMove,
};

// Rows with the same handler and number are plain synonyms, such as `btntime` and `btntimer`, or
// `spbtn` and `existspbtn`. A new shared command needs its own number, or its handler can't tell
// it from the others.
const CommandDef kCommands[] = {
    // Choices.
    {"select", CmdSelect, false, 0},
    {"selgosub", CmdSelect, false, 1},
    {"selnum", CmdSelnum},
    {"csel", CmdCsel},
    {"cselbtn", CmdCselBtn},
    {"cselgoto", CmdCselGoto},
    {"getcselnum", CmdGetCselNum},
    {"getcselstr", CmdGetCselStr},
    {"nextcsel", CmdNextCsel},
    {"selectcolor", CmdSelectColor, kDefineOnly},
    {"menuselectcolor", CmdMenuSelectColor, kDefineOnly},
    {"mojitype", CmdMojiType},
    // Buttons.
    {"btndef", CmdBtnDef},
    {"btn", CmdBtn},
    {"spbtn", CmdSpBtn, false, 0},
    {"existspbtn", CmdSpBtn, false, 0},
    {"cellcheckspbtn", CmdSpBtn, false, 1},
    {"spbtn2", CmdSpBtn2},
    {"exbtn", CmdExBtn, false, 0},
    {"cellcheckexbtn", CmdExBtn, false, 1},
    {"exbtn_d", CmdExBtnD},
    {"spstr", CmdSpStr},
    {"textexbtn", CmdTextExBtn},
    {"delbtn", CmdDelBtn},
    {"btncancel", CmdBtnCancel},
    {"maskbtn", CmdButtonNumberOption, false, kMask},
    {"btnarea", CmdButtonNumberOption, false, kArea},
    {"btndown", CmdButtonNumberOption, false, kDown},
    {"btntime", CmdButtonNumberOption, false, kTime},
    {"btntimer", CmdButtonNumberOption, false, kTime},
    {"btntime2", CmdButtonNumberOption, false, kTime2},
    {"getpageup", CmdButtonSwitch, false, kGetPageUp},
    {"getpage", CmdButtonSwitch, false, kGetPage},
    {"getinsert", CmdButtonSwitch, false, kGetInsert},
    {"getzxc", CmdButtonSwitch, false, kGetZxc},
    {"getenter", CmdButtonSwitch, false, kGetEnter},
    {"gettab", CmdButtonSwitch, false, kGetTab},
    {"getfunction", CmdButtonSwitch, false, kGetFunction},
    {"getcursor", CmdButtonSwitch, false, kGetCursor},
    {"getskipoff", CmdButtonSwitch, false, kGetSkipOff},
    {"spclclk", CmdButtonSwitch, false, kSpaceNoCode},
    {"transbtn", CmdButtonSwitch, false, kTransparentMiss},
    {"btnnowindowerase", CmdButtonSwitch, kDefineOnly, kNoWindowErase},
    {"mode_kanade", CmdButtonSwitch, kDefineOnly, kNoStartMove},
    {"escoutcursor", CmdEscOutCursor},
    {"getmouseover", CmdGetMouseOver},
    {"getbtntimer", CmdGetBtnTimer},
    {"btnwait", CmdBtnWait, false, 0},
    {"btnwait2", CmdBtnWait, false, 1},
    {"textbtnwait", CmdTextBtnWait, false, 0},
    {"selectbtnwait", CmdTextBtnWait, false, 1},
    {"tbtnwait", CmdTBtnWait},
    {"textbtnoff", CmdTextBtnOff},
    {"gettextbtnstr", CmdGetTextBtnStr},
    {"erasetextbtn", CmdEraseTextBtn},
    {"blt", CmdBlt},
    // The pointer.
    {"isdown", CmdIsDown},
    {"getmousepos", CmdGetMousePos},
    {"movemousecursor", CmdMoveMouseCursor},
    {"mousecursor", CmdMouseCursor},
    // The raw clicks.
    {"lrclick", CmdLrClick},
    {"clickpos", CmdClickPos},
    {"clickclear", CmdClickClear},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
CommandSpan InputCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
