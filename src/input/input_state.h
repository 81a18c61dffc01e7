#pragma once
// The input subsystem's record of EngineState. The first block is the raw input the window
// procedure records for the wait loops (click flags, positions, the last message); buttons,
// choices, traps and timers add their own fields below it.
#include <cstdint>

#include "input/button_state.h"
#include "input/choice_state.h"
#include "input/trap_state.h"

namespace talemill {

// What the window procedure saw last (the wait loops compare against these).
enum class LastMessage : uint8_t { None, MouseMove, LeftDown, LeftUp, RightDown, RightUp, Wheel, Char, KeyDown, KeyUp, Timer, Menu, Close };

struct InputState {
  bool leftClick = false;   // set by a left button up (or Space/Enter); cleared by the reader
  bool rightClick = false;  // set by a right button up
  int clickX = 0, clickY = 0;  // where the last button went down or up (game coordinates)
  int mouseX = 0, mouseY = 0;  // last known mouse position
  LastMessage lastMessage = LastMessage::None;
  int lastInputValue = 0;  // last character code, wheel delta or mouse x, whichever came last
  int wheelDelta = 0;

  ButtonState buttons;
  ChoiceState choice;
  TrapState traps;
};

}  // namespace talemill
