// Layer plug-ins: a table of 32 bindings made by `setlayer`. The compositor calls a layer's
// Draw where a "*n" sprite slot lies in the drawing order, the animation tick its Timer, and
// `layermessage` its Message.
#include "plugin/layers.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "core/exit.h"
#include "core/fatal.h"
#include "graphics/compose.h"
#include "graphics/plugin_layer.h"
#include "plugin/dll_cache.h"
#include "plugin/effect_plugin.h"
#include "plugin/plugin_name.h"
#include "script/readers.h"
#include "script/script_calls.h"

namespace talemill {

static_assert(kLayerCount == kLayerPlugins, "the layer table and the \"*n\" slots count the same layers");

namespace {

bool IsLayer(int64_t n) { return n >= 0 && n < kLayerCount; }

LayerPlugin& Layer(EngineState& st, int n) { return st.plugin.layers[static_cast<size_t>(n)]; }

template <typename Fn>
Fn Entry(EngineState& st, const std::string& dll, const char* name) {
  return reinterpret_cast<Fn>(DllFunction(st, dll, name));
}

void DrawLayer(EngineState& st, int n, Surface& target, const Rect& r) {
  if (!IsLayer(n) || target.Empty()) return;
  const LayerPlugin& layer = Layer(st, n);
  if (!layer.draw) return;
  // The plug-in's rectangle ends one past the last column and row.
  TalemillRect rect{r.left, r.top, r.right + 1, r.bottom + 1};
  const bool outer = BeginPluginCall(st);
  layer.draw(target.pixels.data(), &rect);
  EndPluginCall(st, outer);
}

bool TickLayer(EngineState& st, int n, int64_t now) {
  if (!IsLayer(n)) return false;
  LayerPlugin& layer = Layer(st, n);
  if (layer.interval == 0 || !layer.timer || layer.lastTimer + layer.interval >= now) return false;
  layer.lastTimer = now;  // first: a plug-in that pumps inside Timer is not called again at once
  const bool outer = BeginPluginCall(st);
  const bool changed = layer.timer(layer.interval) != 0;
  EndPluginCall(st, outer);
  return changed;
}

}  // namespace

void CmdSetLayer(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  ReadComma(st);
  const int interval = ReadNumber(st);
  ReadComma(st);
  const PluginName name = SplitPluginName(ReadString(st));
  if (!IsLayer(n)) FatalError(st, "エラー", "レイヤ番号が不正です");
  LayerPlugin& layer = Layer(st, n);
  layer = LayerPlugin{};
  layer.interval = interval;
  layer.parameters = name.parameters;
  layer.initialize = Entry<TalemillLayerInitializeFn>(st, name.dll, "Initialize");
  layer.finalize = Entry<TalemillLayerFinalizeFn>(st, name.dll, "Finalize");
  layer.draw = Entry<TalemillLayerDrawFn>(st, name.dll, "Draw");
  layer.timer = Entry<TalemillLayerTimerFn>(st, name.dll, "Timer");
  layer.message = Entry<TalemillLayerMessageFn>(st, name.dll, "Message");
  if (!layer.initialize && !layer.finalize && !layer.draw && !layer.timer && !layer.message) {
    std::fprintf(stderr, "talemill: warning: layer %d: %s has no layer functions\n", n, name.dll.c_str());
  }
}

void CmdLayerMessage(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  ReadComma(st);
  const std::string text = ReadString(st);
  // A number outside the table has no layer at all.
  if (!IsLayer(n)) FatalError(st, "エラー", "レイヤ番号が不正です");
  const LayerPlugin& layer = Layer(st, n);
  if (!layer.message) FatalError(st, "エラー", "そのレイヤにはメッセージ関数がありません。");
  int number = st.script.returnNumber;
  std::array<char, TALEMILL_RETURN_STRING_BYTES> returned{};
  const bool outer = BeginPluginCall(st);
  const int result = layer.message(text.c_str(), &number, returned.data());
  EndPluginCall(st, outer);
  returned.back() = '\0';  // whatever the plug-in did to the buffer, it is read within its size
  st.script.returnNumber = number;
  st.script.returnString = std::string(returned.data(), ::strnlen(returned.data(), kMaxStringBytes));
  if (result != 0) AddDirtyScreen(st);
}

void InitializeLayerPlugins(EngineState& st) {
  st.plugin.layersFinalized = false;
  for (int n = 0; n < kLayerCount; ++n) {
    const LayerPlugin& layer = Layer(st, n);
    if (!layer.initialize) continue;
    const bool outer = BeginPluginCall(st);
    layer.initialize(layer.parameters.c_str());
    EndPluginCall(st, outer);
  }
}

void FinalizeLayerPlugins(EngineState& st) {
  // Once per game: an end that follows another (an error box raised inside Finalize) calls
  // no layer again.
  if (st.plugin.layersFinalized) return;
  st.plugin.layersFinalized = true;
  for (int n = 0; n < kLayerCount; ++n) {
    if (TalemillLayerFinalizeFn finalize = Layer(st, n).finalize) finalize();
  }
}

bool BeginPluginCall(EngineState& st) {
  const bool outer = st.plugin.plugInRunning;
  st.plugin.plugInRunning = true;
  return outer;
}

void EndPluginCall(EngineState& st, bool outer) {
  st.plugin.plugInRunning = outer;
  if (outer || !st.shell.ShutdownInProgress) return;
  // The rest of the confirmed close's steps.
  FinalizeLayerPlugins(st);
  EndRun(st, kExitOk);
}

void InstallLayerPlugins(EngineState& st) {
  PluginGraphicsCalls calls;
  calls.drawLayer = DrawLayer;
  calls.tickLayer = TickLayer;
  calls.runEffect = RunEffectPlugin;
  RegisterPluginGraphics(st, calls);
  RegisterLayerPluginFinalizer(st, FinalizeLayerPlugins);
}

}  // namespace talemill
