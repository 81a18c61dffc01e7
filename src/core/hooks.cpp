/*
 * Forwards a pump turn; without a hook it returns at once, unslept.
 */
#include "core/hooks.h"

#include "core/engine_state.h"

namespace talemill {

int PumpOneMessage(EngineState& st, PumpVariant v) { return st.hooks.pump ? st.hooks.pump(st, v) : 0; }

}  // namespace talemill
