#pragma once
// The sound subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct SoundState {
};

}  // namespace talemill
