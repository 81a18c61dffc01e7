#pragma once
// The traps' and timers' part of the input record: the click trap, the timer trap, the
// click-value register of `lr_trap_value` and the script timer. Plain data.
#include <cstdint>
#include <string>

namespace talemill {

enum class TrapHold : uint8_t {
  Armed = 0,    // fires at once
  Stopped = 1,  // `stop`: a firing is noted, not acted on
  Fired = 2,    // fired while stopped: `resume` jumps
};

struct ClickTrap {
  std::string label;  // empty: no trap
  TrapHold hold = TrapHold::Armed;
  bool leftOrRight = false;  // `lr_trap`: the right button fires it too
  bool onSkip = false;       // `trap2`: skip mode fires it too
  bool rightOnly = false;    // `r_trap`
};

struct TimerTrap {
  bool mode = false;  // while on, the click trap is not looked at
  std::string label;
  TrapHold hold = TrapHold::Armed;
  uint32_t deadline = 0;  // on the wrapping 32-bit millisecond clock
};

struct TrapState {
  ClickTrap click;
  TimerTrap timer;
  bool valueArmed = false;  // `lr_trap_value`: the next button release writes the variable
  int valueVariable = 0;
  uint32_t timerBase = 0;      // `resettimer`
  uint32_t timerDeadline = 0;  // `waittimer`
};

}  // namespace talemill
