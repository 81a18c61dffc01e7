#pragma once

namespace talemill {

struct EngineState;

enum class ExecMode { Define, Game };

// The execution loop: runs statements from ReadPos until a restart, `game` (define mode) or
// shutdown.
void ExecuteScript(EngineState& st, ExecMode mode);

// Forgets everything the define block declares (aliases, arrays, limits, user commands, option
// flags, the debug log level), the label table and the call stack, and closes a CSV file: done
// at every start, before the label table is built.
void PrepareScriptStart(EngineState& st);

// The script's part of the soft reset: the CSV file closes and the call stack empties.
void ResetScriptRun(EngineState& st);

// Moves ReadPos to the next newline (not consumed) or the end of the script.
void SkipToLineEnd(EngineState& st);

}  // namespace talemill
