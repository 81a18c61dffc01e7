#pragma once
// The input subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct InputState {
};

}  // namespace talemill
