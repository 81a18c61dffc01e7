// The engine's initialisation: once per process, then per start (again after `definereset`),
// and the main run loop.
#include <string>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "graphics/compose.h"
#include "input/input_init.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "plugin/ogg_player_binding.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/load_script.h"
#include "script/variables.h"
#include "shell/command_sets.h"
#include "shell/menu.h"
#include "shell/shell.h"
#include "system/remembered_files.h"
#include "system/system_menu.h"
#include "text/text_init.h"

namespace talemill {

namespace {

constexpr size_t kConfigLineBytes = 255;  // config.txt is read in pieces of this size

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void ReadConfig(EngineState& st) {
  auto path = platform::FindFile(st.shell.gameDir, "config.txt");
  std::string text;
  if (!path || !platform::ReadWholeFile(*path, text)) return;
  // Text mode: CR LF is one newline, 0x1A ends the file.
  if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl + 1;
    // A longer line is read as several pieces, each tested on its own.
    if (end - pos > kConfigLineBytes) end = pos + kConfigLineBytes;
    if (StartsWith(std::string_view(text).substr(pos, end - pos), "cdfadeoff")) st.shell.CdFadeOff = true;
    pos = end;
  }
}

// Second stage, steps 1 to 15: defaults, the script, the surfaces, the variables, the define block.
void StartEngine(EngineState& st, bool restart) {
  platform::Platform& p = *st.platform;
  // 1. No restart pending; the CSV file name is forgotten (data commands).
  st.shell.RestartRequested = false;
  // 2. The define block's settings start from their defaults: kinsoku sets, menu, debug level,
  //    envdata, user commands, window parts, arrays, archive folder, variable limits, link
  //    colours, text speeds, labels, erasetextwindow, click flags, save slots, sound flags,
  //    selection and menu colours (each subsystem's defaults, as they come).
  ResetArchiveSettings(st);  // the archive folder; the plug-in lists of step 9 as well
  ForgetReadsOfThisStart(st);  // read history, logs and environment are read again below
  ResetInputSettings(st);    // selection and menu colours, buttons and their wait options
  // 3. A new seed; all sound stops.
  SeedRandom(st.Random, p.RandomSeed());
  // 4. The save menu's captions and the system menu's defaults (system menu).
  StartSystemMenu(st);
  // 5. The script; its first line may change the screen size and GlobalBoundary.
  LoadScript(st);
  p.SetScreenSize(st.ScreenWidth, st.ScreenHeight);
  // 6. Standing-picture positions; 7. the off-screen surfaces (graphics).
  InitGraphics(st);
  // 8. Local variables cleared; globals from gloval.sav (persistent files).
  ResetLocalVariables(st);
  ReadGlobalVariables(st);
  // 9. Fifth surface, text coverage mask, plug-in lists, effect table; what the define block
  //    declares (aliases, arrays, limits, user commands) is forgotten.
  PrepareScriptStart(st);
  ResetTextState(st);
  // 10. On a restart the menu bar comes back on the window.
  if (restart) RestoreMenuOnRestart(st);
  // 11. The label table, then the define block (from *define up to `game`).
  BuildLabelTable(st);
  ExecuteScript(st, ExecMode::Define);
  TextDefineEnded(st);
  // 12. The installed fonts go into the font menu and its "デフォルト" item is ticked.
  AddInstalledFontsToMenu(st);
  PublishMenu(st);
  // 13. File and label logs (persistent files); 14. scroll cursors (choices).
  ReadNameLogs(st);
  // 15. The environment settings: window mode, font, speeds, volumes (persistent files).
  ApplyEnvironment(st);
}

}  // namespace

void ReadStartupFiles(EngineState& st) {
  ReadConfig(st);
  if (platform::FindFile(st.shell.gameDir, "trace.580")) st.shell.DebugEditEnabled = true;
}

void EngineInit(EngineState& st) {
  platform::Platform& p = *st.platform;
  // First stage. The sound device opens here (sound), then the ogg player.
  BindOggPlayer(st);
  // Without tmogg.dll, oggdec.dll is bound by the sound channels; the mixer opens (CD audio).
  ReadStartupFiles(st);
  RegisterAllCommands(st);

  for (bool restart = false;; restart = true) {
    StartEngine(st, restart);
    // 16. The window appears; half a second later the 30 ms timer starts.
    p.ShowWindow();
    p.Present();
    p.SleepMs(500);
    p.SetTimerEnabled(true);
    // 17. The run loop, until `definereset`.
    while (!st.shell.RestartRequested) {
      SoftReset(st);
      p.SleepMs(5);
      ExecuteScript(st, ExecMode::Game);
    }
    // What the last start changed is written before the next one reads it back.
    WritePersistentFiles(st);
    st.ScriptText.clear();
    st.ScriptLength = 0;
    st.ReadPos = 0;
  }
}

}  // namespace talemill
