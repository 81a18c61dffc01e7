#pragma once
// The graphics subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct GraphicsState {
};

}  // namespace talemill
