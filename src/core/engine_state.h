#pragma once
// EngineState: the one record of engine state. It holds one record per subsystem, each
// declared in that subsystem's own header, plus the few fields several subsystems share.
// A subsystem writes only its own record; there are no other mutable globals, so a test can
// build a fresh engine. The records are plain data and include only core headers.
#include <array>
#include <string>

#include "archive/archive_state.h"
#include "core/hooks.h"
#include "core/pending_work.h"
#include "core/random.h"
#include "graphics/graphics_state.h"
#include "input/input_state.h"
#include "plugin/plugin_state.h"
#include "script/script_state.h"
#include "shell/shell_state.h"
#include "sound/sound_state.h"
#include "system/system_state.h"
#include "text/text_state.h"

namespace talemill {

namespace platform {
class Platform;
}

struct EngineState {
  // Shared fields.
  std::string ScriptText;  // the whole script, NUL-terminated (std::string keeps the NUL)
  int ScriptLength = 0;
  int ReadPos = 0;
  std::array<int, 100> FileEndTable{};
  bool ScriptIsPlainText = false;
  int ScreenWidth = 640;
  int ScreenHeight = 480;
  int GlobalBoundary = 200;
  std::string TempFolder;  // private temporary folder, host path, ends without '/'
  RandomGenerator Random;  // seeded at start-up and at every restart

  platform::Platform* platform = nullptr;  // not owned; set by main or the test harness
  EngineHooks hooks;
  PendingWorkState pending;  // work before the next statement (core/pending_work.h)

  ShellState shell;
  ScriptState script;
  TextState text;
  GraphicsState graphics;
  ArchiveState archive;
  SoundState sound;
  InputState input;
  SystemState system;
  PluginState plugin;

  // Byte at `pos` of the script, NUL past the end.
  char At(int pos) const {
    return (pos >= 0 && pos < static_cast<int>(ScriptText.size())) ? ScriptText[static_cast<size_t>(pos)] : '\0';
  }
  char Cur() const { return At(ReadPos); }
};

}  // namespace talemill
