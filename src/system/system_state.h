#pragma once
// The system subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct SystemState {
};

}  // namespace talemill
