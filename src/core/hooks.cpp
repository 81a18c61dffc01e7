#include "core/hooks.h"

#include "core/engine_state.h"

namespace talemill {

int PumpOneMessage(EngineState& st, PumpVariant v) { return st.hooks.pump ? st.hooks.pump(st, v) : 0; }

void AnimationTick(EngineState& st) {
  if (st.hooks.animationTick) st.hooks.animationTick(st);
}

void EraseTextWindow(EngineState& st) {
  if (st.hooks.eraseTextWindow) st.hooks.eraseTextWindow(st);
}

}  // namespace talemill
