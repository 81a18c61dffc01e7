#pragma once
// The plugin subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct PluginState {
};

}  // namespace talemill
