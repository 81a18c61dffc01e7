#pragma once
// The script subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct ScriptState {
};

}  // namespace talemill
