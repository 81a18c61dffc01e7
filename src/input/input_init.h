#pragma once
// The input subsystem's share of start-up and of the engine reset.

namespace talemill {

struct EngineState;

// Every start (again after `definereset`): list colours, drawing mode, the custom list and the
// buttons with every wait option back to their defaults; the pointer back to the arrow.
void ResetInputSettings(EngineState& st);
// The soft reset: the button definitions and the button timer.
void InputSoftReset(EngineState& st);

}  // namespace talemill
