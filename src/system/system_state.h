#pragma once
// The system subsystem's record of EngineState. Plain data; include only core headers here.
#include "system/menu_state.h"
#include "system/save_state.h"

namespace talemill {

struct SystemState {
  SaveState saves;
  SystemMenuState menu;
};

}  // namespace talemill
