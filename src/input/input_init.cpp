#include "input/input_init.h"

#include "core/engine_state.h"

namespace talemill {

void ResetInputSettings(EngineState& st) {
  ChoiceState fresh;
  fresh.rightClickAction = st.input.choice.rightClickAction;
  fresh.openBacklog = st.input.choice.openBacklog;
  st.input.choice = std::move(fresh);
}

void InputSoftReset(EngineState& st) { (void)st; }

}  // namespace talemill
