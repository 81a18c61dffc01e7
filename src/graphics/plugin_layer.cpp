/*
 * Keeps the plug-ins' drawing calls in the graphics state and turns a sprite tag into a layer
 * number.
 */
#include "graphics/plugin_layer.h"

#include "core/engine_state.h"

namespace talemill {

void RegisterPluginGraphics(EngineState& st, const PluginGraphicsCalls& calls) { st.graphics.pluginCalls = calls; }

int LayerOfTag(std::string_view tag) {
  // At most two digits pass, so "*31" gives 31 while "*32" and "*007" give -1.
  if (tag.size() < 2 || tag.size() > 3 || tag[0] != '*') return -1;
  int n = 0;
  for (size_t i = 1; i < tag.size(); ++i) {
    if (tag[i] < '0' || tag[i] > '9') return -1;
    n = n * 10 + (tag[i] - '0');
  }
  return n < kLayerPlugins ? n : -1;
}

}  // namespace talemill
