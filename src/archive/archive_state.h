#pragma once
// The archive subsystem's record of EngineState. Plain data; include only core headers here.

namespace talemill {

struct ArchiveState {
};

}  // namespace talemill
