#pragma once
// The text subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct TextState {
};

}  // namespace talemill
