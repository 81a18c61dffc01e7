/*
 * Checks the debug trace and its log file, the mapping from script offsets to file and line, the
 * clock and launch commands, and the option flags. Most tests play a script and then read the
 * state it left in the engine, such as debug.text or options. Where a value has to be in place
 * between the define block and the game, the test calls ExecuteScript and GotoLabel itself. The
 * clock test runs on a headless platform with a fixed date, so its numbers are exact.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "script/debug_trace.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script_test_engine.h"
#include "test_support.h"

namespace talemill::test {
namespace {

TEST(DebugTrace, CommandThenAccessLines) {
  // Each command starts the trace text afresh. That is why the text below has no access line for
  // %0, although the mov on the same line has just read it.
  Played p = PlayScript("createdebugwindow", "mov %0,5\nmov %1,%0 : end");
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  // The last command is `end`; its line holds the mov before it.
  EXPECT_EQ(p.st->script.debug.text, "0.txt line:6 命令:end\r\n> mov %1,%0 : end");
  p = PlayScript("createdebugwindow", "mov %1,%0+?1[0]\nmov $1,$0+\"x\" : mov %2,val\nend\n");
  EXPECT_EQ(p.result.code, 1);  // ?1 is not declared
  // Now the array and the alias are declared, so the same kinds of access must get through with
  // tracing on.
  p = PlayScript("createdebugwindow\ndim ?1[0]\nnumalias val,3", "mov %3,1\nmov %1,%3+?1[0] : mov %2,val : mov $1,$0");
  ASSERT_EQ(p.result.code, 0) << p.result.message;
}

TEST(DebugTrace, AccessFormats) {
  struct Case {
    std::string game, text;
  };
  const Case cases[] = {
      {"mov %1,%0", "0.txt line:5 命令:mov\r\n> mov %1,%0\r\n数字変数%0へアクセス：値7"},
      {"mov %1,?1[0]", "0.txt line:5 命令:mov\r\n> mov %1,?1[0]\r\n配列変数?1へアクセス：値4"},
      {"mov %1,val", "0.txt line:5 命令:mov\r\n> mov %1,val\r\nエイリアスvalへアクセス：値3"},
      {"mov $1,$2", "0.txt line:5 命令:mov\r\n> mov $1,$2\r\n文字列変数$2へアクセス：値\"abc\""},
      // Commands with a shortcut for plain arguments still trace while the window is open.
      {"add %1,%0", "0.txt line:5 命令:add\r\n> add %1,%0\r\n数字変数%0へアクセス：値7"},
      {"if %0 == 7", "0.txt line:5 命令:if\r\n> if %0 == 7\r\n数字変数%0へアクセス：値7"},
      {"notif %0 mod 4 == 1", "0.txt line:5 命令:notif\r\n> notif %0 mod 4 == 1\r\n数字変数%0へアクセス：値7"},
  };
  for (const Case& c : cases) {
    // The text ends in a lone colon and not in an end command, because end would be traced too and
    // replace the text under test. The script then runs out, so the result of the run is not
    // looked at.
    auto st = MakeScriptEngine("*define\ncreatedebugwindow : dim ?1[0] : numalias val,3\ngame\n*start\n" + c.game +
                               "\n:\n");
    st->script.numVars[0] = 7;
    st->script.strVars[2] = "abc";
    RunCatchingExit(*st, [&] {
      ExecuteScript(*st, ExecMode::Define);
      // The array exists only after the define block has run its dim, so this element can't be set
      // beside the variables above.
      st->script.arrays[0].elements[0] = 4;
      GotoLabel(*st, "start");
      ExecuteScript(*st, ExecMode::Game);
    });
    EXPECT_EQ(st->script.debug.text, c.text) << c.game;
  }
}

TEST(DebugTrace, LogFile) {
  std::string dir = MakeTestDir("debuglog");
  Played p = PlayScript("createdebugwindow\ndebuglog 1", "mov %1,%0", dir);
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  EXPECT_EQ(ReadFile(dir + "/debuglog.txt"),
            "0.txt line:4 命令:game\r\n> game\r\n"
            "0.txt line:6 命令:mov\r\n> mov %1,%0\r\n"
            "数字変数%0へアクセス：値0\r\n"
            "0.txt line:7 命令:end\r\n> end\r\n");
  // Without the window nothing is traced, whatever the level.
  std::string quiet = MakeTestDir("debuglog_quiet");
  PlayScript("debuglog 1", "mov %1,%0", quiet);
  EXPECT_EQ(ReadFile(quiet + "/debuglog.txt"), "");
}

TEST(DebugTrace, LocationsFollowTheFileEnds) {
  auto st = MakeScriptEngine("a\nb\nc\nd\ne\n", false);
  // File 0 is "a\nb" (its own newline at 3), file 1 "c\nd" (newline at 7), file 2 the rest.
  st->FileEndTable.fill(16777215);
  // These are the offsets of each file's last byte. The other entries keep a fill value far beyond
  // this ten-byte text, so file 2 has no end within it.
  st->FileEndTable[0] = 3;
  st->FileEndTable[1] = 7;
  struct Case {
    int pos, file, line;
  };
  // The walk counts the offsets before pos: a file's first byte still counts as the one before.
  const Case cases[] = {{0, 0, 1}, {2, 0, 2}, {4, 0, 3}, {5, 1, 1}, {7, 1, 2}, {9, 2, 1}};
  for (const Case& c : cases) {
    ScriptLocation loc = LocateScriptPosition(*st, c.pos);
    EXPECT_EQ(loc.file, c.file) << c.pos;
    EXPECT_EQ(loc.line, c.line) << c.pos;
  }
}

TEST(ClockCommands, DateAndTimeFromThePlatform) {
  platform::Options opts;
  opts.headless = true;
  opts.date = "2024-03-05 14:07:09";
  opts.transcriptFile = MakeTestDir("clock") + "/transcript.jsonl";
  std::string error;
  auto platform = platform::CreateHeadless(opts, error);
  ASSERT_TRUE(platform) << error;
  auto st = MakeScriptEngine("*define\ngame\n*start\ndate %1,%2,%3 : time %4,%5,%%0\nshell \"http://example.org/\"\n"
                             "winexec \"prog a\",1\nend\n");
  // The script writes the seconds to %%0, the variable whose number is in %0, so they must arrive
  // in %6.
  st->script.numVars[0] = 6;
  // The engine only borrows the platform, which must therefore outlive the run.
  st->platform = platform.get();
  RunResult r = RunCatchingExit(*st, [&] {
    ExecuteScript(*st, ExecMode::Define);
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  });
  EXPECT_EQ(r.code, 0);
  const auto& n = st->script.numVars;
  // date stores the year as two digits, so 2024 becomes 24.
  EXPECT_EQ(n[1], 24);
  EXPECT_EQ(n[2], 3);
  EXPECT_EQ(n[3], 5);
  EXPECT_EQ(n[4], 14);
  EXPECT_EQ(n[5], 7);
  EXPECT_EQ(n[6], 9);
  // The platform is destroyed before its transcript is read. The engine's pointer is stale from
  // here on, so no script may run after this.
  platform.reset();
  std::string transcript = ReadFile(opts.transcriptFile);
  EXPECT_NE(transcript.find("\"kind\":\"launch\",\"command\":\"shell\",\"text\":\"http://example.org/\""),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("\"command\":\"winexec\""), std::string::npos) << transcript;
}

TEST(ClockCommands, Errors) {
  struct Case {
    std::string game, message;
  };
  // A plain number can't receive a result, so each row puts one in a target position, and the
  // message must name that position.
  const Case cases[] = {
      {"date 1,%2,%3", "dateの第一引数は数字変数です。"},
      {"date %1,2,%3", "dateの第ニ引数は数字変数です。"},
      {"date %1,%2,3", "dateの第三引数は数字変数です。"},
      {"time 1,%2,%3", "timeの第一引数は数字変数です。"},
      {"time %1,2,%3", "timeの第ニ引数は数字変数です。"},
      {"fileexist 0,\"a\"", "fileexistの第一引数は数字変数です。"},
      {"labelexist 0,*a", "labelexistの第一引数は数字変数です。"},
  };
  for (const Case& c : cases) {
    Played p = PlayScript("", c.game);
    EXPECT_EQ(p.result.code, 1) << c.game;
    EXPECT_EQ(p.result.message, c.message) << c.game;
  }
}

TEST(OptionCommands, FlagsAreDefineOnlyAndClearedAtStart) {
  // windowchip may be repeated and its values are kept in order. fileLog has no command here, so
  // it shows that an option not asked for stays off.
  Played p = PlayScript("noloaderror\nusewheel\nerrorsave\nwindowchip 5\nwindowchip 7\nversionstr \"v\",\"c\"", "");
  ASSERT_EQ(p.result.code, 0) << p.result.message;
  const ScriptOptions& o = p.st->script.options;
  EXPECT_TRUE(o.noLoadError);
  EXPECT_TRUE(o.useWheel);
  EXPECT_TRUE(o.errorSave);
  EXPECT_FALSE(o.fileLog);
  EXPECT_EQ(o.windowChips, (std::vector<int>{5, 7}));
  EXPECT_EQ(p.st->script.versionText, "v");
  EXPECT_EQ(p.st->script.creditText, "c");
  // Options set by the define block don't survive the preparation for a new start.
  PrepareScriptStart(*p.st);
  EXPECT_FALSE(p.st->script.options.noLoadError);
  // In the game part a define-only name gives the same error as an unknown command, while debuglog
  // is accepted there too.
  p = PlayScript("", "usewheel");
  EXPECT_EQ(p.result.message, "不正な命令\"usewheel\"です。");
  p = PlayScript("", "debuglog 2");
  EXPECT_EQ(p.st->script.debug.logLevel, 2);
}

}  // namespace
}  // namespace talemill::test
