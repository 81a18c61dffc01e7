// The fatal error's save into slot 999 (`errorsave`): only a save point's snapshot is written,
// never twice, and a write that fails is no new error.
#include <gtest/gtest.h>

#include <filesystem>

#include "../script/script_test_engine.h"
#include "core/engine_state.h"
#include "system/saves.h"
#include "test_support.h"

namespace talemill {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = "*define\ngame\n*start\nmov %1,2\nclick\nend\n";

std::unique_ptr<test::TestEngine> GameAt(const std::string& dir, const char* statement) {
  auto st = test::MakeScriptEngine(kScript);
  st->shell.gameDir = dir;
  st->ReadPos = static_cast<int>(st->ScriptText.find(statement));
  return st;
}

struct GuardCase {
  const char* name;
  bool snapshot;    // a save point of the game has been taken
  bool defineMode;  // the error is in the define block
  bool saving;      // the error came from inside a save
  bool written;
};

TEST(ErrorSave, WritesOnlyASavePointOfTheRunningGame) {
  const GuardCase cases[] = {
      {"save_point", true, false, false, true},
      {"no_save_point_yet", false, false, false, false},
      {"define_block", true, true, false, false},
      {"inside_a_save", true, false, true, false},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = test::MakeTestDir(std::string("system/error_save_") + c.name);
    auto st = GameAt(dir, "click");
    if (c.snapshot) TakeSnapshot(*st);
    st->script.defineMode = c.defineMode;
    st->system.saves.saving = c.saving;
    EXPECT_EQ(SaveAfterFatalError(*st), c.written);
    EXPECT_EQ(fs::exists(dir + "/save999.dat"), c.written);
  }
}

TEST(ErrorSave, WritesTheSnapshotAsAnySaveDoes) {
  const std::string dir = test::MakeTestDir("system/error_save_same_bytes");
  auto st = GameAt(dir, "click");
  TakeSnapshot(*st);
  ASSERT_TRUE(SaveToSlot(*st, 1));
  st->script.numVars[1] = 99;  // the error's half-done statement changes nothing saved
  ASSERT_TRUE(SaveAfterFatalError(*st));
  EXPECT_EQ(test::ReadFile(dir + "/save999.dat"), test::ReadFile(dir + "/save1.dat"));
  EXPECT_FALSE(st->system.saves.saving);
}

TEST(ErrorSave, AWriteThatFailsIsNoNewError) {
  const std::string dir = test::MakeTestDir("system/error_save_fails");
  fs::create_directories(dir + "/save999.dat");  // nothing can be renamed over a folder
  auto st = GameAt(dir, "click");
  TakeSnapshot(*st);
  EXPECT_FALSE(SaveAfterFatalError(*st));
  EXPECT_TRUE(fs::is_directory(dir + "/save999.dat"));
  EXPECT_FALSE(st->system.saves.saving);
}

}  // namespace
}  // namespace talemill
