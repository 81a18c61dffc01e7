#pragma once
// The plugin subsystem's record of EngineState. Plain data; include only core headers here.
#include "plugin/ogg_player.h"

namespace talemill {

struct PluginState {
  OggPlayerPlugin oggPlayer;  // bound at start-up when tmogg.dll is in the game folder
};

}  // namespace talemill
