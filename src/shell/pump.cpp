// The message pump: every wait loop turns it once per round.
#include "core/engine_state.h"
#include "input/traps.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/shell.h"

namespace talemill {

namespace {

// What the engine posted to its own window comes before the platform's events.
bool TakePostedEvent(EngineState& st, platform::Event& ev) {
  PostedMessage posted;
  if (!TakePostedMessage(st, posted)) return false;
  ev = platform::Event{};
  ev.type = posted.close       ? platform::EventType::Close
            : posted.mouseMove ? platform::EventType::MouseMove
                               : platform::EventType::Menu;
  ev.command = posted.command;
  ev.x = posted.x;
  ev.y = posted.y;
  return true;
}

}  // namespace

int PumpMessage(EngineState& st, PumpVariant variant) {
  platform::Platform& p = *st.platform;
  if (variant == PumpVariant::A) p.SleepMs(2);
  platform::Event ev;
  int handled = 0;
  if (TakePostedEvent(st, ev) || p.PollEvent(ev)) {
    WindowProc(st, ev);
    handled = 1;
  } else if (variant == PumpVariant::B) {
    p.SleepMs(5);
  }
  NoteTrapsAfterPump(st);
  return handled;
}

}  // namespace talemill
