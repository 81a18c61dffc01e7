#pragma once
// The backlog's script commands (their table is in system/commands.cpp).

namespace talemill {

struct EngineState;
struct CommandDef;

void CmdLookbackOn(EngineState& st, const CommandDef& cmd);  // arg 1 on, 0 off
void CmdMaxKaisouPage(EngineState& st, const CommandDef& cmd);
void CmdLookbackFlush(EngineState& st, const CommandDef& cmd);
void CmdLookbackColor(EngineState& st, const CommandDef& cmd);
void CmdLookbackButton(EngineState& st, const CommandDef& cmd);
void CmdLookbackSp(EngineState& st, const CommandDef& cmd);
void CmdGetLog(EngineState& st, const CommandDef& cmd);  // arg: kPageText, kLineless, kSpeaker
void CmdGetText(EngineState& st, const CommandDef& cmd);

enum BacklogRead { kPageText, kLineless, kSpeaker };

}  // namespace talemill
