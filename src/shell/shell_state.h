#pragma once
// The shell's record of EngineState: start-up, shutdown and the window's own flags.
#include <string>

#include "shell/menu_state.h"

namespace talemill {

struct ShellState {
  bool inFatalError = false;      // a fatal error is being reported
  bool destroyed = false;         // the destroy handling has run
  bool RestartRequested = false;  // `definereset`: run the second start-up stage again
  bool ShutdownInProgress = false;
  bool CdFadeOff = false;             // config.txt "cdfadeoff"
  bool DebugEditEnabled = false;      // trace.580 present
  std::string gameDir;                // host path of the game folder (its real path)
  int instanceLockFd = -1;            // the per-folder single-instance lock, -1 when not held
  int tempFolderLockFd = -1;          // holds TempFolder locked while the run lives
  MenuState menu;                     // the menu bar and the window mode
};

}  // namespace talemill
