/*
 * Gives the input commands' handlers one common signature, so that a single table can hold them
 * beside their script names. Each receives the engine state and the CommandDef it was called for.
 * That second argument lets one handler serve several names, which differ by the number in their
 * table rows. A changed signature here must be matched in the handler's definition and still fit
 * the table.
 */
#pragma once
// The handlers of the input subsystem's commands (the table is in commands.cpp).
#include <string>
#include <string_view>

#include "script/command_table.h"

namespace talemill {

// A bare keyword (`btndef clear`, `mousecursor off`) or, failing that, a string argument.
std::string ReadKeywordOrString(EngineState& st, std::string_view keyword);

// Choices (choice_commands.cpp).
void CmdSelect(EngineState& st, const CommandDef& cmd);
void CmdSelnum(EngineState& st, const CommandDef& cmd);
void CmdCsel(EngineState& st, const CommandDef& cmd);
void CmdCselGoto(EngineState& st, const CommandDef& cmd);
void CmdGetCselNum(EngineState& st, const CommandDef& cmd);
void CmdGetCselStr(EngineState& st, const CommandDef& cmd);
void CmdNextCsel(EngineState& st, const CommandDef& cmd);
// Registered as define-only, as is CmdMenuSelectColor.
void CmdSelectColor(EngineState& st, const CommandDef& cmd);
void CmdMenuSelectColor(EngineState& st, const CommandDef& cmd);
void CmdMojiType(EngineState& st, const CommandDef& cmd);

// Buttons (button_table.cpp, button_commands.cpp).
void CmdBtnDef(EngineState& st, const CommandDef& cmd);
void CmdBtn(EngineState& st, const CommandDef& cmd);
// Serves `spbtn` and `existspbtn` with number 0 and `cellcheckspbtn` with number 1.
void CmdSpBtn(EngineState& st, const CommandDef& cmd);
void CmdSpBtn2(EngineState& st, const CommandDef& cmd);
// Number 0 is `exbtn`, number 1 `cellcheckexbtn`.
void CmdExBtn(EngineState& st, const CommandDef& cmd);
void CmdExBtnD(EngineState& st, const CommandDef& cmd);
void CmdSpStr(EngineState& st, const CommandDef& cmd);
void CmdTextExBtn(EngineState& st, const CommandDef& cmd);
void CmdCselBtn(EngineState& st, const CommandDef& cmd);
void CmdDelBtn(EngineState& st, const CommandDef& cmd);
void CmdBtnCancel(EngineState& st, const CommandDef& cmd);
// One handler for `maskbtn`, `btnarea`, `btndown` and the time-out commands; the row's number
// picks the option.
void CmdButtonNumberOption(EngineState& st, const CommandDef& cmd);
// Shared by the on/off style commands from `getpageup` to `mode_kanade`, told apart by the row's
// number alone.
void CmdButtonSwitch(EngineState& st, const CommandDef& cmd);
void CmdEscOutCursor(EngineState& st, const CommandDef& cmd);
void CmdGetMouseOver(EngineState& st, const CommandDef& cmd);
void CmdGetBtnTimer(EngineState& st, const CommandDef& cmd);
// Number 0 is `btnwait`, number 1 `btnwait2`.
void CmdBtnWait(EngineState& st, const CommandDef& cmd);
// Number 0 is `textbtnwait`, number 1 `selectbtnwait`.
void CmdTextBtnWait(EngineState& st, const CommandDef& cmd);
void CmdTBtnWait(EngineState& st, const CommandDef& cmd);
void CmdTextBtnOff(EngineState& st, const CommandDef& cmd);
void CmdGetTextBtnStr(EngineState& st, const CommandDef& cmd);
void CmdEraseTextBtn(EngineState& st, const CommandDef& cmd);
void CmdBlt(EngineState& st, const CommandDef& cmd);

// The raw clicks (click_commands.cpp).
void CmdLrClick(EngineState& st, const CommandDef& cmd);
// Waits through CmdClick before it stores the position, so it doesn't report an earlier click.
void CmdClickPos(EngineState& st, const CommandDef& cmd);
// Sets both click coordinates to -1, since 0 is a real coordinate.
void CmdClickClear(EngineState& st, const CommandDef& cmd);

// The pointer (pointer_commands.cpp).
void CmdMouseCursor(EngineState& st, const CommandDef& cmd);
void CmdIsDown(EngineState& st, const CommandDef& cmd);
void CmdGetMousePos(EngineState& st, const CommandDef& cmd);
void CmdMoveMouseCursor(EngineState& st, const CommandDef& cmd);

}  // namespace talemill
