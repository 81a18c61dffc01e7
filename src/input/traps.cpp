// Click traps and the timer trap: looked at before each statement, they jump to their label.
#include "input/traps.h"

#include "core/engine_state.h"
#include "core/pending_work.h"
#include "platform/platform.h"
#include "script/labels.h"
#include "script/variables.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

// A trap fires once: the label goes as it jumps, and a new trap command arms it again.
void JumpAndDisarm(EngineState& st, std::string& label) {
  const std::string target = label;
  label.clear();
  GotoLabel(st, target);
}

// Fires or, while stopped, notes the firing for `resume`.
void Fire(EngineState& st, TrapHold& hold, std::string& label) {
  if (hold == TrapHold::Stopped) {
    hold = TrapHold::Fired;
  } else if (hold == TrapHold::Armed) {
    JumpAndDisarm(st, label);
  }
}

bool ClickTrapDue(EngineState& st) {
  const ClickTrap& c = st.input.traps.click;
  const InputState& in = st.input;
  if (!c.rightOnly && in.leftClick) return true;
  if (!c.rightOnly && c.onSkip && TextSkipMode(st)) return true;
  return in.rightClick && (c.leftOrRight || c.rightOnly);
}

}  // namespace

uint32_t TrapClock(EngineState& st) { return st.platform ? static_cast<uint32_t>(st.platform->NowMs()) : 0; }

bool TrapsArmed(const EngineState& st) {
  const TrapState& t = st.input.traps;
  return t.timer.mode ? !t.timer.label.empty() : !t.click.label.empty();
}

void InstallTraps(EngineState& st) { RegisterPendingWork(st, PendingWork::Traps, CheckTraps); }

void UpdateTrapWork(EngineState& st) {
  // Registered here as well as at start-up, so that an engine with only the trap commands works.
  RegisterPendingWork(st, PendingWork::Traps, CheckTraps);
  if (TrapsArmed(st)) {
    SetPendingWork(st, PendingWork::Traps);
  } else {
    ClearPendingWork(st, PendingWork::Traps);
  }
}

void NoteTrapsAfterPump(EngineState& st) {
  if (TrapsArmed(st)) SetPendingWork(st, PendingWork::Traps);
}

void CheckTraps(EngineState& st) {
  ClearPendingWork(st, PendingWork::Traps);
  TrapState& t = st.input.traps;
  if (t.timer.mode) {
    if (t.timer.label.empty() || !DeadlinePassed(TrapClock(st), t.timer.deadline)) return;
    Fire(st, t.timer.hold, t.timer.label);
    return;
  }
  if (t.click.label.empty() || !ClickTrapDue(st)) return;
  // A stopped trap that fired already waits for `resume`; the click is still used up.
  st.input.leftClick = st.input.rightClick = false;
  Fire(st, t.click.hold, t.click.label);
}

void NoteButtonReleaseForTrapValue(EngineState& st, bool left) {
  TrapState& t = st.input.traps;
  if (!t.valueArmed) return;
  t.valueArmed = false;
  SetNumVar(st, t.valueVariable, left ? 1 : -1);
}

void ResetTraps(EngineState& st) {
  TrapState& t = st.input.traps;
  t.click = ClickTrap{};
  t.timer = TimerTrap{};
  t.valueArmed = false;
  ClearPendingWork(st, PendingWork::Traps);
}

}  // namespace talemill
