#pragma once
// The host table handed to plug-ins: engine functions that check every argument. Each takes the
// table as its first argument and finds the engine through it, so no global pointer is needed.
#include "talemill/plugin.h"

namespace talemill {

struct EngineState;

// The state's host table, filled on first use; it lives as long as the state.
const TalemillHost& HostTable(EngineState& st);

// The drawing-context handles plug-ins are given (TmilGetWindow, TmilGetDestDC, TmilGetSrcDC,
// and the three an effect plug-in receives). Host functions accept only these values.
void* PluginWindowContext(EngineState& st);
void* PluginScreenContext(EngineState& st);
void* PluginCompositionContext(EngineState& st);

// Frees the picture copies plug-ins never handed back to FreeDIB (at shutdown).
void ReleasePluginDibs(EngineState& st);

}  // namespace talemill
