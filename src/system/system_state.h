#pragma once
// The system subsystem's record of EngineState. Plain data; include only core headers here.
#include "system/backlog_viewer_state.h"
#include "system/menu_state.h"
#include "system/save_state.h"
#include "system/memory_state.h"

namespace talemill {

struct SystemState {
  SaveState saves;
  SystemMenuState menu;
  MemoryState memory;  // read history, globals, logs and where their files go
  BacklogViewerState backlogViewer;
};

}  // namespace talemill
