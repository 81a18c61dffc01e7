#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "core/pending_work.h"
#include "input/traps.h"
#include "script/command_table.h"
#include "script/execute.h"
#include "script/labels.h"
#include "../script/script_test_engine.h"

namespace talemill::test {
namespace {

constexpr const char* kScript = "*define\ngame\n*start\nwait 1\n*hit\nend\n";

struct TrapCase {
  const char* what;
  bool leftOrRight, onSkip, rightOnly;
  bool left, right, skip;
  bool fires;
};

TEST(CheckTraps, WhichInputFiresWhichTrap) {
  const TrapCase cases[] = {
      {"trap: left click", false, false, false, true, false, false, true},
      {"trap: right click", false, false, false, false, true, false, false},
      {"trap: skip mode", false, false, false, false, false, true, false},
      {"trap2: skip mode", false, true, false, false, false, true, true},
      {"lr_trap: right click", true, false, false, false, true, false, true},
      {"lr_trap: left click", true, false, false, true, false, false, true},
      {"r_trap: left click", false, false, true, true, false, false, false},
      {"r_trap: right click", false, false, true, false, true, false, true},
      {"r_trap with trap2: skip mode", false, true, true, false, false, true, false},
      {"nothing happened", true, true, false, false, false, false, false},
  };
  for (const TrapCase& c : cases) {
    auto st = MakeScriptEngine(kScript);
    const int start = st->ReadPos;
    ClickTrap& trap = st->input.traps.click;
    trap.label = "hit";
    trap.leftOrRight = c.leftOrRight, trap.onSkip = c.onSkip, trap.rightOnly = c.rightOnly;
    st->input.leftClick = c.left, st->input.rightClick = c.right;
    st->text.skipMode = c.skip;
    CheckTraps(*st);
    EXPECT_EQ(st->ReadPos != start, c.fires) << c.what;
    // A trap fires once: its label goes, and the click is used up.
    EXPECT_EQ(trap.label.empty(), c.fires) << c.what;
    if (c.fires) {
      EXPECT_FALSE(st->input.leftClick || st->input.rightClick) << c.what;
    }
  }
}

TEST(CheckTraps, StoppedTrapNotesTheClickAndTimerModeSuspendsClickTraps) {
  auto st = MakeScriptEngine(kScript);
  const int start = st->ReadPos;
  ClickTrap& trap = st->input.traps.click;
  trap.label = "hit";
  trap.hold = TrapHold::Stopped;
  st->input.leftClick = true;
  CheckTraps(*st);
  EXPECT_EQ(st->ReadPos, start);
  EXPECT_EQ(trap.hold, TrapHold::Fired);

  trap.hold = TrapHold::Armed;
  st->input.traps.timer.mode = true;  // no timer label: nothing fires, the click trap waits
  st->input.leftClick = true;
  CheckTraps(*st);
  EXPECT_EQ(st->ReadPos, start);
  EXPECT_EQ(trap.label, "hit");
}

// An armed trap costs the loop nothing between pump turns: the click a pump turn brings fires it
// before the statement after that turn, in the middle of a loop of plain statements.
TEST(CheckTraps, AClickFromAPumpTurnFiresBeforeTheNextStatement) {
  auto st = MakeScriptEngine(
      "*define\ngame\n*start\ntrap *hit\nfor %0=1 to 100000\nnext\nmov %2,1\n*hit\nmov %3,%0\nend\n");
  RegisterCommands(*st, TrapCommands());
  st->hooks.pump = [](EngineState& e, PumpVariant) {
    e.input.leftClick = true;
    NoteTrapsAfterPump(e);
    return 0;
  };
  RunCatchingExit(*st, [&] {
    ExecuteScript(*st, ExecMode::Define);
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  });
  EXPECT_EQ(st->script.numVars[2], 0);
  EXPECT_GT(st->script.numVars[3], 1000);  // the loop pumps every few thousand statements
  EXPECT_LT(st->script.numVars[3], 100000);
  EXPECT_FALSE(IsWorkPending(*st, PendingWork::Traps));
}

TEST(DeadlinePassed, ComparesAcrossTheClockWrap) {
  EXPECT_TRUE(DeadlinePassed(100, 100));
  EXPECT_FALSE(DeadlinePassed(99, 100));
  EXPECT_TRUE(DeadlinePassed(5, 0xFFFFFFF0u));   // the clock wrapped after the deadline was set
  EXPECT_FALSE(DeadlinePassed(0xFFFFFFF0u, 5));  // a deadline set just before the wrap, not yet come
}

TEST(LrTrapValue, FirstReleaseOnly) {
  auto st = MakeScriptEngine(kScript);
  st->input.traps.valueArmed = true;
  st->input.traps.valueVariable = 7;
  NoteButtonReleaseForTrapValue(*st, false);
  NoteButtonReleaseForTrapValue(*st, true);
  EXPECT_EQ(st->script.numVars[7], -1);
  EXPECT_FALSE(st->input.traps.valueArmed);
}

}  // namespace
}  // namespace talemill::test
