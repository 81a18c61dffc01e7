/*
 * Maps script command words to the handlers that run them and gives the map out as one span. A row
 * holds the word, its handler, a define-only flag and a number, which the handler reads as
 * cmd.arg. Words that share a handler are told apart by that number: setkinsoku passes 0 and
 * replaces the kinsoku lists, addkinsoku passes 1 and extends them.
 */
#include "text/commands.h"

#include "text/commands_text.h"

namespace talemill {

namespace {

// Gives the third field of a row a readable name. A row that needs the fourth field must fill in
// the third as well, hence the plain false in rows such as setwindow and rubyon.
constexpr bool kDefineOnly = true;

// font and setfont share a handler that ignores its row, so they are plain synonyms.
const CommandDef kCommands[] = {
    // The text window.
    {"setwindow", CmdSetWindow, false, 0},
    {"setwindow3", CmdSetWindow, false, 1},
    {"setwindow2", CmdSetWindow2},
    {"textmode", CmdTextMode},
    {"erasetextwindow", CmdEraseTextWindow},
    {"texthide", CmdTextHide, false, 1},
    {"textshow", CmdTextHide, false, 0},
    {"texton", CmdTextOn},
    {"textoff", CmdTextOff},
    {"textclear", CmdTextClear},
    {"windowback", CmdWindowBack, kDefineOnly},
    {"shadedistance", CmdShadeDistance},
    {"font", CmdFont},
    {"setfont", CmdFont},
    {"defaultfont", CmdDefaultFont, kDefineOnly},
    {"spfont", CmdSpFont},
    // The text engine.
    {"puttext", CmdPutText},
    {"locate", CmdLocate},
    {"br", CmdBr},
    {"indent", CmdIndent},
    {"tateyoko", CmdTateYoko},
    {"textspeed", CmdTextSpeed},
    {"textspeeddefault", CmdTextSpeedDefault},
    {"defaultspeed", CmdDefaultSpeed, kDefineOnly},
    {"settextspeed", CmdSetTextSpeed, kDefineOnly},
    {"setcolor", CmdSetColor},
    {"linkcolor", CmdLinkColor},
    {"textbtnstart", CmdTextBtnStart},
    {"kinsoku", CmdKinsoku},
    {"setkinsoku", CmdSetKinsoku, kDefineOnly, 0},
    {"addkinsoku", CmdSetKinsoku, kDefineOnly, 1},
    {"clickstr", CmdClickStr, kDefineOnly},
    {"linepage", CmdLinePage, kDefineOnly},
    {"linepage2", CmdLinePage2, kDefineOnly},
    {"clickskippage", CmdClickSkipPage, kDefineOnly},
    {"rubyon", CmdRubyOn, false, 0},
    {"rubyon2", CmdRubyOn, false, 1},
    {"rubyoff", CmdRubyOff},
    {"zenkakko", CmdZenKakko, kDefineOnly},
    {"textgosub", CmdTextGosub, kDefineOnly, 0},
    {"pretextgosub", CmdTextGosub, kDefineOnly, 1},
    {"texec", CmdTExec},
    {"ispage", CmdIsPage},
    {"gettag", CmdGetTag},
    {"getcursorpos", CmdGetCursorPos},
    {"getnextline", CmdGetNextLine},
    {"textcommit", CmdTextCommit},
    {"checkpage", CmdCheckPage},
    // Click waits.
    {"click", CmdClick},
    {"setcursor", CmdSetCursor, false, 0},
    {"abssetcursor", CmdSetCursor, false, 1},
    {"automode", CmdAutoMode, kDefineOnly},
    {"automode_time", CmdAutoModeTime},
    {"automode_time2", CmdAutoModeTime2},
    {"autoclick", CmdAutoClick},
    {"skipoff", CmdSkipOff},
    {"isskip", CmdIsSkip},
};

}  // namespace

// The array has static storage, so a span over it stays valid for the whole run.
CommandSpan TextCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
