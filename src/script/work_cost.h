#pragma once
// Steps that cost real time but no virtual time are charged to the run, so that a headless
// run's --max-ms bounds its real time too (see platform::Platform::ChargeWork).
#include <cstdint>

namespace talemill {

struct EngineState;

inline constexpr int kSoftResetCostMs = 10;
inline constexpr int kFileOpenCostMs = 1;
// A file written and flushed to the disk (an atomic replacement, a new file).
inline constexpr int kFileWriteCostMs = 10;
// A decoded picture: one millisecond for every this many pixels, and at least one.
inline constexpr int64_t kPixelsPerCostMs = 1 << 16;

void ChargeWork(EngineState& st, int ms);
void ChargeFileOpen(EngineState& st);
void ChargeFileWrite(EngineState& st);
void ChargeDecodedPixels(EngineState& st, int64_t pixels);

}  // namespace talemill
