#pragma once
// What the choice and button waits share.
#include "core/engine_state.h"
#include "core/pending_work.h"

namespace talemill {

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
