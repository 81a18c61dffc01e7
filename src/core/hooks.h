#pragma once
// Upward calls: a subsystem asking the shell for something (a pump turn, a fatal error's box,
// the end of the run, a soft reset, the menu's part of `game`). Only the shell fills these in,
// in InstallEngine (shell/shell.h); a unit test may leave them empty, and every caller
// tolerates an empty hook.
//
// Calls between subsystems are not hooks: a call downward is a function of the callee's header,
// and where the caller sits below the callee, the callee registers what it offers with the
// caller (script/script_calls.h, graphics/text_layer.h, text/click_wait.h, archive/archive.h).
// Work before a statement goes through core/pending_work.h.
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

struct EngineState;

enum class PumpVariant {
  A,  // sleep 2 ms, then handle one message (command waits)
  B,  // handle one message, sleep 5 ms only when there was none (text engine)
  C,  // handle one message, never sleep (effect and drawing loops)
};

struct EngineHooks {
  // One turn of the message pump; returns 1 when a message was handled.
  int (*pump)(EngineState&, PumpVariant) = nullptr;
  // A fatal error's steps before the exit: locate the statement, build the box text, stop
  // sound, show the box (title and message are Shift-JIS).
  void (*fatalError)(EngineState&, std::string_view title, std::string_view message) = nullptr;
  // The destroy handling (persistent files, sound off, temporary folder removed).
  void (*destroy)(EngineState&, int exitCode) = nullptr;
  // The soft reset (start state, jump to *start); it clears PendingWork::Reset, the request
  // that asked for it.
  void (*softReset)(EngineState&) = nullptr;
  // What `game` does after ending the define block (menu bar, fonts, layer plug-ins).
  void (*defineBlockEnded)(EngineState&) = nullptr;
  // Writes the persistent files (read history, globals, environment, logs); the waits call it
  // once they have lasted a second.
  void (*writePersistentFiles)(EngineState&) = nullptr;
  // The built-in save/load dialog over the entries (Shift-JIS lines): the chosen entry's
  // index, or -1 for Cancel.
  int (*saveLoadDialog)(EngineState&, bool save, const std::vector<std::string>& entries) = nullptr;
};

// One turn of the message pump (nothing without a pump: 0).
int PumpOneMessage(EngineState& st, PumpVariant v);

}  // namespace talemill
