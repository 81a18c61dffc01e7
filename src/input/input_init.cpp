#include "input/input_init.h"

#include "core/engine_state.h"
#include "input/buttons.h"
#include "input/pointer.h"

namespace talemill {

void ResetInputSettings(EngineState& st) {
  ChoiceState fresh;
  fresh.rightClickAction = st.input.choice.rightClickAction;
  st.input.choice = std::move(fresh);
  ShowGamePointer(st, {});
  st.input.buttons = ButtonState{};
}

void InputSoftReset(EngineState& st) {
  // The definitions go, and with them every option of the wait (the time-out back to none).
  ResetButtons(st);
  st.input.buttons.lastTextButton = -1;
}

}  // namespace talemill
