// Work before a statement: what owners announce in the one pending word runs before the next
// statement, in a fixed order, and a loop with nothing pending runs its statements untouched.
#include <gtest/gtest.h>

#include "core/pending_work.h"
#include "script/execute.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

// The work records where each statement began, in %10 onwards; it stays pending.
void RecordPosition(EngineState& st) {
  int& n = st.script.numVars[9];
  st.script.numVars[static_cast<size_t>(10 + n++)] = st.ReadPos;
}

TEST(PendingWork, RunsBeforeEveryStatementWhileItStaysPending) {
  auto st = MakeScriptEngine("*define\nmov %1,1:mov %2,2\ngame\n");
  RegisterPendingWork(*st, PendingWork::Traps, RecordPosition);
  SetPendingWork(*st, PendingWork::Traps);
  ExecuteScript(*st, ExecMode::Define);
  // Every byte the loop passes is a trip: "mov" at 8, ':' at 16, "mov" at 17, '\n' at 25, "game".
  EXPECT_EQ(st->script.numVars[9], 5);
  EXPECT_EQ(st->script.numVars[10], 8);
  EXPECT_EQ(st->script.numVars[11], 16);
  EXPECT_EQ(st->script.numVars[12], 17);
  EXPECT_EQ(st->script.numVars[14], 26);
  EXPECT_EQ(st->script.numVars[2], 2);
}

TEST(PendingWork, WorkThatClearsItsBitRunsOnce) {
  auto st = MakeScriptEngine("*define\nmov %1,1\nmov %2,2\ngame\n");
  RegisterPendingWork(*st, PendingWork::SavePoint, [](EngineState& e) {
    ++e.script.numVars[9];
    ClearPendingWork(e, PendingWork::SavePoint);
  });
  SetPendingWork(*st, PendingWork::SavePoint);
  ExecuteScript(*st, ExecMode::Define);
  EXPECT_EQ(st->script.numVars[9], 1);
  EXPECT_EQ(st->pending.bits, 0u);
}

TEST(PendingWork, KindsRunInOrderAndABitWithoutWorkIsCleared) {
  auto st = MakeScriptEngine("*define\ngame\n");
  st->hooks.softReset = [](EngineState& e) {
    e.script.strVars[0] += "reset,";
    ClearPendingWork(e, PendingWork::Reset);
  };
  RegisterPendingWork(*st, PendingWork::Traps, [](EngineState& e) {
    e.script.strVars[0] += "traps,";
    ClearPendingWork(e, PendingWork::Traps);
  });
  RegisterPendingWork(*st, PendingWork::SavePoint, [](EngineState& e) {
    e.script.strVars[0] += "save,";
    ClearPendingWork(e, PendingWork::SavePoint);
  });
  for (PendingWork kind : {PendingWork::SavePoint, PendingWork::Traps, PendingWork::Reset}) {
    SetPendingWork(*st, kind);
    EXPECT_TRUE(IsWorkPending(*st, kind));
  }
  RunPendingWork(*st);
  EXPECT_EQ(st->script.strVars[0], "reset,traps,save,");
  EXPECT_EQ(st->pending.bits, 0u);
  RegisterPendingWork(*st, PendingWork::SavePoint, nullptr);
  SetPendingWork(*st, PendingWork::SavePoint);
  RunPendingWork(*st);
  EXPECT_EQ(st->pending.bits, 0u);
}

TEST(PendingWork, AResetAskedForRunsBeforeTheNextStatement) {
  auto st = MakeScriptEngine("*define\nmov %1,1\ngame\n");
  st->hooks.softReset = [](EngineState& e) {
    e.script.numVars[9] = e.script.numVars[1] + 10;  // before `mov %1,1`
    ClearPendingWork(e, PendingWork::Reset);
  };
  SetPendingWork(*st, PendingWork::Reset);
  ExecuteScript(*st, ExecMode::Define);
  EXPECT_EQ(st->script.numVars[9], 10);
  EXPECT_EQ(st->script.numVars[1], 1);
}

}  // namespace
}  // namespace talemill::test
