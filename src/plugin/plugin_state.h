#pragma once
// The plugin subsystem's record of EngineState. Plain data; include only core headers here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/ogg_player.h"
#include "talemill/plugin.h"

namespace talemill {

// One library the scripts have named: the name as written, and the module (null when it could
// not be found or loaded; the name stays so later lookups fail at once).
struct DllCacheEntry {
  std::string name;
  void* library = nullptr;
};

constexpr int kDllCacheEntries = 256;

// A layer plug-in bound by `setlayer`: the entry points its library has (null where it has
// none) and the timer's interval and last call.
struct LayerPlugin {
  int interval = 0;        // ms; 0 = no timer calls
  int64_t lastTimer = 0;   // ms of the clock
  TalemillLayerInitializeFn initialize = nullptr;
  TalemillLayerFinalizeFn finalize = nullptr;
  TalemillLayerTimerFn timer = nullptr;
  TalemillLayerDrawFn draw = nullptr;
  TalemillLayerMessageFn message = nullptr;
  std::string parameters;  // the text after the '/' of setlayer's name
};

constexpr int kLayerCount = 32;

struct PluginState {
  OggPlayerPlugin oggPlayer;  // bound at start-up when tmogg.dll is in the game folder
  std::array<DllCacheEntry, kDllCacheEntries> dllCache;  // fills from the front, never emptied
  int dllCacheUsed = 0;
  std::array<LayerPlugin, kLayerCount> layers;  // layers 0 ... 31
  bool layersFinalized = false;  // Finalize has run since the last `game`
  TalemillHost host{};  // the table every plug-in receives at load; filled on the first load
  // The window's drawing-context handle: only its address is handed out and compared.
  char windowContext = 0;
  // The pixel copies AllocDIB handed out and FreeDIB has not freed yet.
  std::vector<unsigned char*> dibs;
  // Set while the engine is inside a command plug-in's call (exec_dll): a close confirmed
  // meanwhile ends the run only when the call has returned.
  bool plugInRunning = false;
  // Host functions that can end the run (AllocDIB, TmilDoEvents) in progress: while one is, a
  // plug-in's code is on the stack, and its library must stay loaded until the process ends.
  int hostCallDepth = 0;
};

}  // namespace talemill
