#pragma once
// The shell: the life of the process from start-up to shutdown.
#include <string>
#include <string_view>

#include "core/hooks.h"

namespace talemill {

struct EngineState;
namespace platform {
struct Options;
struct Event;
}

// Wires the engine together, once at start-up: the shell's hooks (the upward calls) and every
// subsystem's registrations (the sideways calls). Nothing else fills st.hooks.
void InstallEngine(EngineState& st);

// The process entry: instance lock, seed, working and temporary folders, then EngineInit.
// Ends only through EndRun.
[[noreturn]] void RunProcess(EngineState& st, const platform::Options& opts);
// The first stage (once per process), then the second stage and the run loop, again after
// every `definereset`.
[[noreturn]] void EngineInit(EngineState& st);
// Reads config.txt ("cdfadeoff") and looks for trace.580 in the game folder.
void ReadStartupFiles(EngineState& st);

// The soft reset: start state, then the read position at *start.
void SoftReset(EngineState& st);

// One turn of the message pump in the given variant; 1 when an event was handled.
int PumpMessage(EngineState& st, PumpVariant variant);
// The window procedure: records the event's input for the wait loops or acts on it.
void WindowProc(EngineState& st, const platform::Event& ev);
// The close request: asks "終了しますか？"; on Yes shuts down and ends the run with 0.
void RequestClose(EngineState& st);
// The steps after a confirmed close (also a termination signal's): ends the run with 0. Inside a
// command plug-in's call it only marks the shutdown and returns; exec_dll ends the run after
// the call.
void ShutDownAfterClose(EngineState& st);

// The text of the script-error box: the message, a blank line, the file and line of ReadPos
// and an excerpt of the two lines before it and the current line up to ReadPos.
// Every line of it is cut to a bounded length (CutLongLines).
std::string BuildErrorBoxText(const EngineState& st, std::string_view message);
// Every line longer than maxBytes is cut there (never inside a character) and ends in "…".
std::string CutLongLines(std::string_view text, size_t maxBytes);
// The fatal error's steps before the run ends: locate, build the box text, show the box.
void ShowFatalError(EngineState& st, std::string_view title, std::string_view message);
// The destroy handling: persistent files, sound off, the temporary folder removed, and the
// platform's closing work (exit.png, the exit line).
void DestroyHandling(EngineState& st, int exitCode);

// Writes the read history, the global variables (after `globalon`), the environment file and
// the file and label logs (when on); each only when its content changed.
void WritePersistentFiles(EngineState& st);
// Start-up, after the define block: the settings the environment file keeps (window mode,
// sound, text speed, CD, read-history skip, page-at-a-time, font, volumes, save folder, auto
// mode), applied through the menu's own commands where the menu shows them.
void ApplyEnvironment(EngineState& st);


}  // namespace talemill
