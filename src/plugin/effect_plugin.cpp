// Effect 99: the effect plug-in draws the change itself, onto the screen picture and the window.
#include "plugin/effect_plugin.h"

#include "core/engine_state.h"
#include "core/fatal.h"
#include "plugin/dll_cache.h"
#include "plugin/host_api.h"
#include "plugin/layers.h"
#include "plugin/plugin_name.h"

namespace talemill {

void RunEffectPlugin(EngineState& st, std::string_view image, const Rect& r, int duration) {
  const PluginName name = SplitPluginName(image);
  auto effect = reinterpret_cast<TalemillEffectFn>(DllFunction(st, name.dll, "Effect"));
  if (!effect) FatalError(st, "エラー", "エフェクトに指定したDLLが不正です");
  GraphicsState& g = st.graphics;
  // Only a rectangle on the pictures is handed out; the engine then has nothing to show.
  if (r.left > r.right || r.top > r.bottom || g.screen.surface.Empty() || g.composition.surface.Empty()) return;
  TalemillRect rect{r.left, r.top, r.right, r.bottom};
  const bool outer = BeginPluginCall(st);
  effect(PluginWindowContext(st), PluginScreenContext(st), PluginCompositionContext(st), g.screen.surface.pixels.data(),
         g.composition.surface.pixels.data(), &rect, name.parameters.c_str(), duration);
  EndPluginCall(st, outer);
}

}  // namespace talemill
