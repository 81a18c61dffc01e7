/*
 * Stores the text engine's calls in the graphics state; an unregistered erase is simply skipped.
 */
#include "graphics/text_layer.h"

#include "core/engine_state.h"

namespace talemill {

void RegisterTextLayer(EngineState& st, const TextLayerCalls& layer) { st.graphics.textLayer = layer; }

void EraseTextWindow(EngineState& st) {
  if (st.graphics.textLayer.erase) st.graphics.textLayer.erase(st);
}

}  // namespace talemill
