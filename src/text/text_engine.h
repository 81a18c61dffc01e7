#pragma once
// The text engine: display lines assembled from the script and typed into the text window with
// their inline codes, line wrapping, kinsoku, ruby, text buttons, clickstr and waits.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

// The display line at ReadPos (the execution loop's hook); leaves ReadPos at its line feed.
void ShowDisplayLine(EngineState& st);
// Types one assembled string.
void DrawDisplayText(EngineState& st, std::string_view text);

// Position helpers shared with the commands.
int CellX(const EngineState& st);
int CellY(const EngineState& st);
// A new line: line index + 1, column 0 (past the last line stops the program).
void NewLine(EngineState& st);
// Completes a pending textgosub wait (`texec`).
void CompletePendingTextWait(EngineState& st);

// Full-width digits, with the full-width minus sign when negative.
std::string FullWidthNumber(int value);

}  // namespace talemill
