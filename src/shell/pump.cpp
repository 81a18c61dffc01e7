// The message pump: every wait loop turns it once per round.
#include "core/engine_state.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace talemill {

int PumpMessage(EngineState& st, PumpVariant variant) {
  platform::Platform& p = *st.platform;
  if (variant == PumpVariant::A) p.SleepMs(2);
  platform::Event ev;
  if (p.PollEvent(ev)) {
    WindowProc(st, ev);
    return 1;
  }
  if (variant == PumpVariant::B) p.SleepMs(5);
  return 0;
}

}  // namespace talemill
