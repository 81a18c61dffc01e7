#pragma once
// The global variables' file and the file and label logs: read at start, written with the read
// history whenever the persistent files are written (the shell's WritePersistentFiles).
#include <string_view>

namespace talemill {

struct EngineState;

// Start-up, restart and soft reset: the save folder from envdata, then GlobalBoundary ... 4095
// from gloval.sav (0 and "" where the file has nothing).
void ReadGlobalVariables(EngineState& st);
// `globalon`: from now on gloval.sav is written.
void SetGlobalOn(EngineState& st);
// Writes gloval.sav when `globalon` was used and the values changed.
void SaveGlobalVariables(EngineState& st);

// The logs of the file names and labels met, turned on by `filelog` and `labellog`.
void ReadNameLogs(EngineState& st);
void SaveNameLogs(EngineState& st);
void LogFileName(EngineState& st, std::string_view name);
void LogLabel(EngineState& st, std::string_view name);
bool IsFileLogged(EngineState& st, std::string_view name);
bool IsLabelLogged(EngineState& st, std::string_view name);

// A new start (process start, `definereset`): the read history, the logs and the environment are
// read again (until then none of them is written); the backlog viewer's look is the default.
void ForgetReadsOfThisStart(EngineState& st);

// The system subsystem's calls from the layers below, installed once at start-up.
void InstallMemoryHooks(EngineState& st);

}  // namespace talemill
