// The trap commands, `lr_trap_value`, the simple waits and the script timer.
#include <algorithm>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "graphics/compose.h"
#include "graphics/sprite_animation.h"
#include "input/traps.h"
#include "platform/platform.h"
#include "script/labels.h"
#include "script/readers.h"
#include "script/variables.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

enum TrapWord : int { kTrapLabel, kTrapOff, kTrapStop, kTrapResume, kTrapBad };

// The argument as written: a label after '*', or one of the words; nothing is evaluated.
TrapWord ReadTrapWord(EngineState& st, std::string& label) {
  if (SkipBlanks(st) == '*') {
    ++st.ReadPos;
    label = ReadToken(st);
    return kTrapLabel;
  }
  const std::string word = ReadToken(st);
  if (word == "off") return kTrapOff;
  if (word == "stop") return kTrapStop;
  if (word == "resume") return kTrapResume;
  return kTrapBad;
}


void Resume(EngineState& st, TrapHold& hold, std::string& label) {
  if (hold == TrapHold::Fired && !label.empty()) {
    const std::string target = label;
    label.clear();
    hold = TrapHold::Armed;
    UpdateTrapWork(st);
    GotoLabel(st, target);
    return;
  }
  hold = TrapHold::Armed;
}

// `arg` says which condition flags the command word sets before the argument is read.
enum TrapFlags : int { kPlainTrap, kLrTrap, kLrTrap2, kTrap2, kRTrap };

void SetConditionFlags(ClickTrap& c, int kind) {
  switch (kind) {
    case kLrTrap: c.leftOrRight = true, c.rightOnly = false; break;
    case kLrTrap2: c.leftOrRight = true, c.onSkip = true, c.rightOnly = false; break;
    case kTrap2: c.onSkip = true; break;
    case kRTrap: c.rightOnly = true, c.leftOrRight = false; break;
    default: break;
  }
}

void CmdTrap(EngineState& st, const CommandDef& cmd) {
  TrapState& t = st.input.traps;
  SetConditionFlags(t.click, cmd.arg);
  std::string label;
  switch (ReadTrapWord(st, label)) {
    case kTrapLabel:
      if (cmd.arg == kPlainTrap) t.click.leftOrRight = t.click.onSkip = t.click.rightOnly = false;
      t.timer.mode = false;
      t.click.label = label;
      t.click.hold = TrapHold::Armed;
      // Clicks made before the trap was set cannot fire it.
      st.input.leftClick = false;
      if (st.platform) st.platform->DropQueuedInput(platform::kQueuedLeftRelease | platform::kQueuedCharacters);
      break;
    case kTrapOff: t.click.label.clear(); break;
    case kTrapStop: t.click.hold = TrapHold::Stopped; break;
    case kTrapResume: Resume(st, t.click.hold, t.click.label); break;
    case kTrapBad:
      FatalError(st, "エラー", "trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
  }
  UpdateTrapWork(st);
}

void CmdTimerTrap(EngineState& st, const CommandDef&) {
  TimerTrap& t = st.input.traps.timer;
  std::string label;
  switch (ReadTrapWord(st, label)) {
    case kTrapLabel: {
      ReadComma(st);
      const int ms = ReadNumber(st);
      t.mode = true;
      t.label = label;
      t.hold = TrapHold::Armed;
      t.deadline = TrapClock(st) + static_cast<uint32_t>(ms);
      break;
    }
    case kTrapOff: t.label.clear(); break;
    case kTrapStop: t.hold = TrapHold::Stopped; break;
    case kTrapResume: Resume(st, t.hold, t.label); break;
    case kTrapBad:
      FatalError(st, "エラー", "timertrap命令の第一パラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
  }
  UpdateTrapWork(st);
}

void CmdLrTrapValue(EngineState& st, const CommandDef&) {
  TrapState& t = st.input.traps;
  const char c = SkipBlanks(st);
  if (c == '%') {
    t.valueVariable = ReadNumVarRef(st, "getclick命令の引数は数字変数です", "エラー");
    SetNumVar(st, t.valueVariable, 0);
    t.valueArmed = true;
    return;
  }
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    const int start = st.ReadPos;
    if (ReadToken(st) == "off") {
      t.valueArmed = false;
      return;
    }
    st.ReadPos = start;
  }
  FatalError(st, "エラー", "getclick命令の引数は数字変数です");
}

// `wait` is not ended by a click; `delay` is (and by the skip key or skip mode).
void CmdWait(EngineState& st, const CommandDef& cmd) {
  TimedWait(st, ReadNumber(st), cmd.arg != 0);
  ClearGameLoaded(st);
}

// Polls are waits of 1 ms that no click ends; a wait that is abandoned ends the poll too.
bool Poll(EngineState& st) {
  TimedWait(st, 1, false);
  return !WaitAborted(st) && st.platform && st.hooks.pump;
}

// Waits until the sprite's current cell satisfies `done`; false when the animation cannot
// get there any more (it stopped running, or the wait was abandoned).
template <typename Done>
bool PollUntil(EngineState& st, int n, Done done) {
  for (;;) {
    const SpriteAnimation a = SpriteAnimationOf(st, n);
    if (!a.running) return false;
    if (done(a)) return true;
    if (!Poll(st)) return false;
  }
}

// Stops the animation on its cell for one cell delay, then lets it go on at once.
void Hold(EngineState& st, int n) {
  const int delay = SpriteAnimationOf(st, n).delay;
  HoldSpriteAnimation(st, n);
  TimedWait(st, delay, false);
  ReleaseSpriteAnimation(st, n);
}

// An animation that can never reach the cell waited for (one cell, no stepping, not shown, a
// loop mode without an end) returns at once instead of waiting for ever.
void CmdSpWait(EngineState& st, const CommandDef&) {
  const int n = ReadNumber(st);
  const SpriteAnimation a = SpriteAnimationOf(st, n);
  if (!a.running) return;
  const int last = a.cellCount - 1;
  auto atLast = [last](const SpriteAnimation& x) { return x.cell >= last; };
  auto atFirst = [](const SpriteAnimation& x) { return x.cell == 0; };
  auto pastFirst = [](const SpriteAnimation& x) { return x.cell != 0; };
  switch (a.loopMode) {
    case LoopMode::StopAtEnd:
      if (PollUntil(st, n, atLast)) TimedWait(st, SpriteAnimationOf(st, n).delay, false);
      break;
    case LoopMode::Wrap:
      if (PollUntil(st, n, pastFirst) && PollUntil(st, n, atLast)) Hold(st, n);
      break;
    case LoopMode::PingPong:
      if (PollUntil(st, n, pastFirst) && PollUntil(st, n, atFirst)) Hold(st, n);
      break;
    case LoopMode::None: break;
  }
}

void CmdResetTimer(EngineState& st, const CommandDef&) { st.input.traps.timerBase = TrapClock(st); }

void CmdWaitTimer(EngineState& st, const CommandDef&) {
  TrapState& t = st.input.traps;
  t.timerDeadline = t.timerBase + static_cast<uint32_t>(ReadNumber(st));
  if (!st.platform || !st.hooks.pump) return;
  PumpOneMessage(st, PumpVariant::A);
  while (!DeadlinePassed(TrapClock(st), t.timerDeadline)) {
    if (st.shell.ShutdownInProgress || st.shell.RestartRequested) return;
    PumpOneMessage(st, PumpVariant::A);
    AdvanceAnimations(st);
  }
}

void CmdGetTimer(EngineState& st, const CommandDef&) {
  const int v = ReadNumVarRef(st, "gettimerの引数は数字変数です。", "構文エラー");
  SetNumVar(st, v, static_cast<int32_t>(TrapClock(st) - st.input.traps.timerBase));
}

const CommandDef kCommands[] = {
    {"trap", CmdTrap, false, kPlainTrap},
    {"lr_trap", CmdTrap, false, kLrTrap},
    {"lr_trap2", CmdTrap, false, kLrTrap2},
    {"trap2", CmdTrap, false, kTrap2},
    {"r_trap", CmdTrap, false, kRTrap},
    {"timertrap", CmdTimerTrap},
    {"lr_trap_value", CmdLrTrapValue},
    {"wait", CmdWait, false, 0},
    {"delay", CmdWait, false, 1},
    {"spwait", CmdSpWait},
    {"resettimer", CmdResetTimer},
    {"waittimer", CmdWaitTimer},
    {"gettimer", CmdGetTimer},
};

}  // namespace

CommandSpan TrapCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
