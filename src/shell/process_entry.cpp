// The process entry: one engine per game folder, the seed, the game folder as working folder,
// a private temporary folder, then the engine's initialisation.
#include <cstdio>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "core/exit.h"
#include "platform/files.h"
#include "platform/leftovers.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "input/traps.h"
#include "plugin/layers.h"
#include "plugin/reader_plugins.h"
#include "shell/dialogs.h"
#include "shell/menu.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "system/saves.h"
#include "system/system_menu.h"
#include "system/remembered_files.h"
#include "text/text_init.h"

namespace talemill {

namespace {

[[noreturn]] void RefuseStart(EngineState& st, const char* text, platform::BoxIcon icon) {
  platform::PrintBoxReport("起動エラー", text);
  st.platform->MessageBox("起動エラー", text, platform::BoxButtons::Ok, icon);
  // A refused start is a failure, whatever the box says.
  EndRun(st, kExitFatal);
}

// `game`: the menu's part, then every bound layer plug-in's Initialize.
void DefineBlockEnded(EngineState& st) {
  MenuAtDefineEnd(st);
  InitializeLayerPlugins(st);
}

}  // namespace

void InstallEngine(EngineState& st) {
  // Upward calls: the shell's own hooks.
  st.hooks.pump = PumpMessage;
  // A box or dialog open in the window still lets the timer and a termination signal through.
  st.platform->SetModalEventHandler([&st](const platform::Event& ev) { WindowProc(st, ev); });
  st.hooks.fatalError = ShowFatalError;
  st.hooks.destroy = DestroyHandling;
  st.hooks.softReset = SoftReset;
  st.hooks.defineBlockEnded = DefineBlockEnded;
  st.hooks.writePersistentFiles = WritePersistentFiles;
  st.hooks.saveLoadDialog = RunSaveLoadDialog;
  // Sideways calls: each subsystem registers what it offers those below it.
  TextInit(st);         // the display line and the text window's layer
  InstallSound(st);     // voice shortcuts, stop all sound
  InstallArchives(st);  // resources for the script's file commands
  InstallTraps(st);     // the trap check before a statement
  InstallMemoryHooks(st);  // the file and label logs, the backlog viewer
  SystemStartUp(st);       // the save points
  InstallSystemMenu(st);   // the right-click action of the waits
  InstallLayerPlugins(st);  // "*n" slots, effect 99, the layers' Finalize
  InstallReaderPlugins(st);  // image (`spi`) and archive (`arc`) reader plug-ins
  if (st.platform) st.platform->SetTimeLimitHandler([&st] { EndRun(st, kExitTimeLimit); });
}

void RunProcess(EngineState& st, const platform::Options& opts) {
  platform::Platform& p = *st.platform;
  st.shell.gameDir = platform::RealPath(opts.gameDir);
  if (st.shell.gameDir.empty()) st.shell.gameDir = opts.gameDir;

  // 1. One engine per game folder (different folders run side by side).
  switch (platform::AcquireInstanceLock(st.shell.gameDir, st.shell.instanceLockFd)) {
    case platform::InstanceLockResult::Acquired:
      // No other run writes here now: what a killed run's atomic writes left goes.
      platform::RemoveAtomicWriteLeftovers(st.shell.gameDir);
      break;
    case platform::InstanceLockResult::Busy:
      RefuseStart(st, "同時に二つ実行しないでください", platform::BoxIcon::Error);
    case platform::InstanceLockResult::Unavailable:
      std::fprintf(stderr, "talemill: warning: cannot make the single-instance lock; going on without it\n");
      break;
  }
  // 2. A palette display cannot show the game.
  const int depth = p.DisplayBitsPerPixel();
  if (depth == 1 || depth == 4 || depth == 8) {
    platform::ReleaseInstanceLock(st.shell.instanceLockFd);
    RefuseStart(st, "このプログラムの実行にはハイカラー以上の環境が必要です。", platform::BoxIcon::None);
  }
  // 3. The seed.
  SeedRandom(st.Random, p.RandomSeed());
  // 4. Relative names are relative to the game folder.
  if (!platform::ChangeDirectory(st.shell.gameDir)) {
    std::fprintf(stderr, "talemill: warning: cannot enter the game folder %s\n", st.shell.gameDir.c_str());
  }
  // 5. A private temporary folder, removed again at exit (and, should the run be killed, at a
  //    later start: the folders of runs that have ended go first).
  platform::RemoveDeadTempFolders();
  st.TempFolder = platform::MakeLockedTempFolder(st.shell.tempFolderLockFd);
  if (st.TempFolder.empty()) std::fprintf(stderr, "talemill: warning: cannot make a temporary folder\n");
  // 6. The window exists (hidden) since the back end was made; its client area is the screen
  //    and it carries the resource menu.
  p.SetScreenSize(st.ScreenWidth, st.ScreenHeight);
  BuildResourceMenu(st);
  PublishMenu(st);
  // The mixer and its output (the sound device, or headless the virtual-clock sink).
  SoundStartUp(st, opts.headless, opts.audioOutFile);
  EngineInit(st);
}

}  // namespace talemill
