#pragma once
// The shell's record of EngineState: start-up, shutdown and the window's own flags.
#include <string>

#include "shell/menu_state.h"

namespace talemill {

// The text input dialog's settings, set by its opener before each run.
struct InputDialogState {
  std::string prompt;       // the line above the edit box
  std::string defaultText;  // also makes the dialog cancellable when not empty
  int maxLength = -1;       // bytes allowed; -1 a number input
  bool fullWidthOnly = false;
  bool customSize = false;  // the four sizes below, in points
  int dialogWidth = 0, dialogHeight = 0, editWidth = 0, editHeight = 0;
};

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
  InputDialogState inputDialog;
};

}  // namespace talemill
