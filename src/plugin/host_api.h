#pragma once
// The host table handed to plug-ins: engine functions that check every argument.
#include "talemill/plugin.h"

namespace talemill {

struct EngineState;

// The state's host table, filled on first use; it lives as long as the state.
const TalemillHost& HostTable(EngineState& st);

}  // namespace talemill
