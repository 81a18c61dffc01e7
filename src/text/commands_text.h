/*
 * Declares the handlers behind the text commands, all with one signature so that a single table
 * can point at any of them. A handler reads its own arguments from the script through EngineState,
 * in the order they are written, and then changes the text state, redraws or fills script
 * variables. The CommandDef is the table row being run; it matters to handlers shared by several
 * words, which take their variant from its arg.
 */
#pragma once
// The handlers of the text subsystem's commands; commands.cpp lists them.
#include "script/command_table.h"

namespace talemill {

// With arg 0 the backlog is reset as well; with arg 1 its pages are kept.
void CmdSetWindow(EngineState& st, const CommandDef& cmd);
void CmdSetWindow2(EngineState& st, const CommandDef& cmd);
void CmdTextMode(EngineState& st, const CommandDef& cmd);
void CmdEraseTextWindow(EngineState& st, const CommandDef& cmd);
// arg is the new hidden state itself: 1 hides the text, 0 shows it again.
void CmdTextHide(EngineState& st, const CommandDef& cmd);
void CmdTextOn(EngineState& st, const CommandDef& cmd);
void CmdTextOff(EngineState& st, const CommandDef& cmd);
void CmdTextClear(EngineState& st, const CommandDef& cmd);
void CmdWindowBack(EngineState& st, const CommandDef& cmd);
void CmdShadeDistance(EngineState& st, const CommandDef& cmd);
void CmdFont(EngineState& st, const CommandDef& cmd);
void CmdDefaultFont(EngineState& st, const CommandDef& cmd);
void CmdSpFont(EngineState& st, const CommandDef& cmd);
void CmdPutText(EngineState& st, const CommandDef& cmd);
void CmdLocate(EngineState& st, const CommandDef& cmd);
void CmdBr(EngineState& st, const CommandDef& cmd);
void CmdIndent(EngineState& st, const CommandDef& cmd);
void CmdTateYoko(EngineState& st, const CommandDef& cmd);
void CmdTextSpeed(EngineState& st, const CommandDef& cmd);
void CmdTextSpeedDefault(EngineState& st, const CommandDef& cmd);
void CmdDefaultSpeed(EngineState& st, const CommandDef& cmd);
void CmdSetTextSpeed(EngineState& st, const CommandDef& cmd);
void CmdSetColor(EngineState& st, const CommandDef& cmd);
void CmdLinkColor(EngineState& st, const CommandDef& cmd);
void CmdTextBtnStart(EngineState& st, const CommandDef& cmd);
void CmdKinsoku(EngineState& st, const CommandDef& cmd);
void CmdSetKinsoku(EngineState& st, const CommandDef& cmd);
void CmdClickStr(EngineState& st, const CommandDef& cmd);
void CmdLinePage(EngineState& st, const CommandDef& cmd);
void CmdLinePage2(EngineState& st, const CommandDef& cmd);
void CmdClickSkipPage(EngineState& st, const CommandDef& cmd);
// arg 1 sets rubyAlways, arg 0 sets rubyOn; CmdRubyOff clears both.
void CmdRubyOn(EngineState& st, const CommandDef& cmd);
void CmdRubyOff(EngineState& st, const CommandDef& cmd);
void CmdZenKakko(EngineState& st, const CommandDef& cmd);
// arg 1 stores the label of the routine for pretextgosub, arg 0 the one for textgosub; neither
// touches the other.
void CmdTextGosub(EngineState& st, const CommandDef& cmd);
void CmdTExec(EngineState& st, const CommandDef& cmd);
void CmdIsPage(EngineState& st, const CommandDef& cmd);
void CmdGetTag(EngineState& st, const CommandDef& cmd);
void CmdGetCursorPos(EngineState& st, const CommandDef& cmd);
void CmdGetNextLine(EngineState& st, const CommandDef& cmd);
void CmdTextCommit(EngineState& st, const CommandDef& cmd);
void CmdCheckPage(EngineState& st, const CommandDef& cmd);
void CmdClick(EngineState& st, const CommandDef& cmd);
// arg 1 marks the cursor's offsets as absolute.
void CmdSetCursor(EngineState& st, const CommandDef& cmd);
void CmdAutoMode(EngineState& st, const CommandDef& cmd);
void CmdAutoModeTime(EngineState& st, const CommandDef& cmd);
void CmdAutoModeTime2(EngineState& st, const CommandDef& cmd);
void CmdAutoClick(EngineState& st, const CommandDef& cmd);
// Ends auto mode too, not just skip mode.
void CmdSkipOff(EngineState& st, const CommandDef& cmd);
void CmdIsSkip(EngineState& st, const CommandDef& cmd);

}  // namespace talemill
