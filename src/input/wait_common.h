#pragma once
// What the choice and button waits share.
#include <cstdint>

#include "core/engine_state.h"
#include "core/pending_work.h"

namespace talemill {

// A deadline has come when the clock is at or past it, read through the low 32 bits so that a
// clock that wraps round never holds a wait for ever.
inline bool DeadlineReached(uint64_t now, uint64_t deadline) {
  return static_cast<int32_t>(static_cast<uint32_t>(now - deadline)) >= 0;
}

// A reset from the menu bar is pending, or the run is ending: every wait returns at once.
inline bool WaitMustEnd(const EngineState& st) {
  return IsWorkPending(st, PendingWork::Reset) || st.shell.ShutdownInProgress || st.shell.RestartRequested;
}

// A move, or a press or release (the pointer is where the button went).
inline bool IsPointerMessage(LastMessage m) {
  return m == LastMessage::MouseMove || m == LastMessage::LeftDown || m == LastMessage::LeftUp ||
         m == LastMessage::RightDown || m == LastMessage::RightUp;
}

}  // namespace talemill
