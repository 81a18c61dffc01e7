/*
 * Converts file and picture work into milliseconds and passes them to the platform; without a
 * platform nothing is charged.
 */
#include "script/work_cost.h"

#include <algorithm>

#include "core/engine_state.h"
#include "platform/platform.h"

namespace talemill {

void ChargeWork(EngineState& st, int ms) {
  if (st.platform) st.platform->ChargeWork(ms);
}

void ChargeFileOpen(EngineState& st) { ChargeWork(st, kFileOpenCostMs); }
void ChargeFileWrite(EngineState& st) { ChargeWork(st, kFileWriteCostMs); }

void ChargeDecodedPixels(EngineState& st, int64_t pixels) {
  // 131072 pixels cost 2 ms, and 1000 are raised to 1. The upper bound makes the cast to int fit.
  ChargeWork(st, static_cast<int>(std::clamp<int64_t>(pixels / kPixelsPerCostMs, 1, 1 << 20)));
}

}  // namespace talemill
