#pragma once
// Layer plug-ins (`setlayer`, `layermessage`, the "*n" sprite slots) and effect plug-ins
// (effect 99).
#include "script/command_table.h"

namespace talemill {

struct EngineState;

// `setlayer n, interval, "name.dll/parameters"` and `layermessage n, "text"`.
void CmdSetLayer(EngineState& st, const CommandDef& cmd);
void CmdLayerMessage(EngineState& st, const CommandDef& cmd);

// Every bound layer's Initialize (when `game` ends the define block) and Finalize (when the
// game ends), layers 0 ... 31 in order.
void InitializeLayerPlugins(EngineState& st);
void FinalizeLayerPlugins(EngineState& st);

// Around a call into a layer or effect plug-in: while it runs, a close the player confirms
// (inside TmilDoEvents) only marks the shutdown; EndPluginCall then ends the run, after the
// plug-in has returned, never inside its code. Begin returns whether a call was already running.
bool BeginPluginCall(EngineState& st);
void EndPluginCall(EngineState& st, bool outer);

// Registers the layer and effect calls with graphics and the finalisation with script.
void InstallLayerPlugins(EngineState& st);

}  // namespace talemill
