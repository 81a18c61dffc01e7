// A game folder holding a link out of itself: the writing commands act only inside the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "script/debug_trace.h"
#include "script_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;

struct LinkedGame {
  std::string top, game;
  LinkedGame() {
    top = MakeTestDir(std::string("confined_writes/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    game = top + "/game";
    fs::create_directories(game);
    fs::create_symlink("..", game + "/d");
    WriteFile(top + "/X", "outside");
  }
};

TEST(ConfinedWrites, ThroughALinkCsvopenFailsAndNothingLeavesTheFolder) {
  LinkedGame g;
  Played p = PlayScript("", "csvopen \"d\\out.csv\",\"w\"", g.game);
  EXPECT_EQ(p.result.code, 1);
  EXPECT_EQ(p.result.message, "csvファイルが開けません。");
  EXPECT_FALSE(fs::exists(g.top + "/out.csv"));
}

TEST(ConfinedWrites, ThroughALinkFilecreateAndFileremoveDoNothing) {
  LinkedGame g;
  Played p = PlayScript("", "filecreate \"d\\made.txt\"\nfileremove \"d\\X\"\nfilecreate \"here.txt\"", g.game);
  EXPECT_EQ(p.result.code, 0) << p.result.message;
  EXPECT_FALSE(fs::exists(g.top + "/made.txt"));
  EXPECT_EQ(ReadFile(g.top + "/X"), "outside");
  EXPECT_TRUE(fs::is_regular_file(g.game + "/here.txt"));
}

// One traced statement with the debug log on, in the game folder.
std::string TraceOnce(const std::string& game) {
  auto st = MakeScriptEngine("mov %1,5\n");
  st->shell.gameDir = game;
  st->script.debug.logLevel = 1;
  DebugTraceCommand(*st, "mov");  // a FIFO in the log's place would block here for ever
  return fs::is_regular_file(game + "/debuglog.txt") ? ReadFile(game + "/debuglog.txt") : std::string();
}

TEST(ConfinedWrites, ADebugLogThatIsALinkOrAFifoIsNotWritten) {
  LinkedGame g;
  fs::create_symlink(g.top + "/X", g.game + "/debuglog.txt");
  TraceOnce(g.game);
  EXPECT_EQ(ReadFile(g.top + "/X"), "outside");
  fs::remove(g.game + "/debuglog.txt");
  ASSERT_EQ(::mkfifo((g.game + "/debuglog.txt").c_str(), 0600), 0);
  TraceOnce(g.game);
  EXPECT_TRUE(fs::is_fifo(g.game + "/debuglog.txt"));
  fs::remove(g.game + "/debuglog.txt");
  EXPECT_NE(TraceOnce(g.game).find("mov"), std::string::npos) << "a plain log is still written";
}

}  // namespace
}  // namespace talemill::test
