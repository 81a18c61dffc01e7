#include <gtest/gtest.h>

#include "../script/script_test_engine.h"
#include "core/engine_state.h"
#include "core/pending_work.h"
#include "input/commands.h"
#include "script/execute.h"
#include "script/labels.h"
#include "system/commands.h"
#include "system/read_history.h"
#include "system/remembered_files.h"
#include "system/save_block.h"
#include "system/saves.h"
#include "test_support.h"

namespace talemill::test {
namespace {


// The game part of a script run from *start with the save points live (and the read history).
std::unique_ptr<TestEngine> RunWithSavePoints(const std::string& script, bool readHistory = false) {
  auto st = MakeScriptEngine(script);
  RegisterCommands(*st, SaveCommands());
  RegisterCommands(*st, InputCommands());
  SystemStartUp(*st);
  if (readHistory) {
    st->shell.gameDir = MakeTestDir("system/save_points_read_history");
    InstallMemoryHooks(*st);  // as the engine is wired
    StartReadHistory(*st);    // `kidokuskip`
  }
  RunCatchingExit(*st, [&] {
    GotoLabel(*st, "start");
    NoteSavePointDue(*st);
    ExecuteScript(*st, ExecMode::Game);
  });
  return st;
}

int SavedVariable(const EngineState& st, int n) {
  std::string bytes = st.system.saves.snapshot;
  SaveTrailer t;
  WriteSaveTrailer(bytes, t);
  ParsedSave parsed;
  EXPECT_TRUE(ParseSaveFile(st, bytes, parsed));
  return parsed.block.script.numbers[static_cast<size_t>(n)];
}

TEST(SavePoints, TheLastStatementThatIsNotPlainAtThePageTopIsThePoint) {
  // mov only computes: the point is saveoff, the last statement before save points went off,
  // with the state as it was just before it.
  auto st = RunWithSavePoints("*define\ngame\n*start\nmov %1,1\nmov %2,2\nsaveoff\nmov %3,3\nend\n");
  EXPECT_EQ(st->system.saves.snapshotPos, static_cast<int>(st->ScriptText.find("saveoff")));
  EXPECT_EQ(SavedVariable(*st, 2), 2);
  EXPECT_EQ(SavedVariable(*st, 3), 0);
  EXPECT_EQ(st->script.numVars[3], 3);
}

TEST(SavePoints, TheReadHistoryMovesNoPoint) {
  // Every statement here that is not plain stands at the page top: the last one is the point,
  // whether or not the loop marks what it reads on the way.
  const std::string script = "*define\ngame\n*start\nmov %1,1\ngetversion %5\nmov %2,2\ngetversion %6\nsaveoff\nmov %3,3\nend\n";
  for (bool readHistory : {false, true}) {
    auto st = RunWithSavePoints(script, readHistory);
    EXPECT_EQ(st->system.saves.snapshotPos, static_cast<int>(st->ScriptText.find("saveoff"))) << readHistory;
    EXPECT_EQ(SavedVariable(*st, 2), 2) << readHistory;
    EXPECT_EQ(ReadHistoryBytes(*st).empty(), !readHistory);
  }
}

TEST(SavePoints, OffPointsKeepTheSnapshotAndOnPointsMoveIt) {
  auto st = RunWithSavePoints("*define\ngame\n*start\nsaveoff\nmov %1,5\nsaveon\nmov %2,6\nsaveoff\nend\n");
  const int second = static_cast<int>(st->ScriptText.rfind("saveoff"));
  EXPECT_EQ(st->system.saves.snapshotPos, second);
  EXPECT_EQ(SavedVariable(*st, 1), 5);
  EXPECT_EQ(SavedVariable(*st, 2), 6);
}

TEST(SavePoints, ACustomSelectionStopsThemUntilSaveon) {
  // csel hands the choice to *customsel with save points off: the snapshot stays at csel.
  auto st = RunWithSavePoints(
      "*define\ngame\n*start\nmov %1,1\ncsel \"a\",*a\n*customsel\nmov %2,2\nend\n*a\nend\n");
  EXPECT_FALSE(st->system.saves.savePointsOn);
  EXPECT_EQ(st->system.saves.snapshotPos, static_cast<int>(st->ScriptText.find("csel")));
  EXPECT_EQ(SavedVariable(*st, 1), 1);
  EXPECT_EQ(SavedVariable(*st, 2), 0);
}

}  // namespace
}  // namespace talemill::test
