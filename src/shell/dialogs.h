#pragma once
// The built-in dialogs: the text input dialog with its checks (inputstr, input, inputnum, the
// variable editor) and the settings dialogs of the menu bar (volume, text speed, auto-mode
// speed, CD drive).
#include <string>
#include <string_view>
#include <vector>

#include "script/command_table.h"

namespace talemill {

struct EngineState;

// Runs the input dialog with st.shell.inputDialog; returns the accepted answer (Shift-JIS,
// at most 255 bytes).
std::string RunInputDialog(EngineState& st);
// Whether an answer passes the dialog's checks; a refused one has had its box shown.
bool CheckInputAnswer(EngineState& st, const std::string& answer);
// Every character double-byte (lead byte 0x81-0x9F or 0xE0-0xFC at every second byte).
bool AllFullWidth(std::string_view text);
// Digits, with a minus sign allowed first; the empty answer passes.
bool IsNumberAnswer(std::string_view text);

// The save/load dialog shell: caption and OK button for saving or loading over the entries;
// the chosen entry's index, or -1 for Cancel.
int RunSaveLoadDialog(EngineState& st, bool save, const std::vector<std::string>& entries);

// Menu commands 40020, 40024, 40030, 40031.
void RunSettingsDialog(EngineState& st, int command);
// The variable editor (the version item with trace.580): a variable number, then its value.
void OpenVariableEditor(EngineState& st);

// inputstr, input, inputnum.
CommandSpan DialogCommands();

}  // namespace talemill
