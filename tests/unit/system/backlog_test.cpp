// The backlog recorder and its reading commands.
#include <gtest/gtest.h>

#include "../script/script_test_engine.h"
#include "script/command_table.h"
#include "script/execute.h"
#include "script/labels.h"
#include "system/commands.h"
#include "text/backlog.h"

namespace talemill {
namespace {

using test::MakeScriptEngine;

std::unique_ptr<test::TestEngine> Engine(const std::string& script = "") {
  auto st = MakeScriptEngine(script);
  RegisterCommands(*st, SystemCommands());
  BacklogReset(*st);
  return st;
}

// Leaves `text` as page 1, the newest committed page; page 0 is the one still being filled.
void Page(EngineState& st, const std::string& text) {
  BacklogAppend(st, text);
  BacklogCommit(st);
}

TEST(Backlog, KeepsTheNewestPagesUpToTheLimit) {
  auto st = Engine();
  // Five pages against a limit of three leave "3", "4" and "5". Numbers count back from the
  // newest, so 1 is "5". A number past the oldest page, such as 9, gives the oldest one, while a
  // negative number gives an empty string.
  SetBacklogPageLimit(*st, 3);
  for (const char* p : {"1", "2", "3", "4", "5"}) Page(*st, p);
  EXPECT_EQ(BacklogPageCount(*st), 3);
  const struct {
    int n;
    const char* page;
  } cases[] = {{1, "5"}, {2, "4"}, {3, "3"}, {9, "3"}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(BacklogPage(*st, c.n), c.page) << c.n;
}

TEST(Backlog, RecordingOffKeepsNothingNew) {
  auto st = Engine();
  Page(*st, "kept");
  SetBacklogRecording(*st, false);
  // With recording off, neither the append nor the commit leaves a trace: the count stays 1 and
  // the open page stays empty.
  Page(*st, "lost");
  EXPECT_EQ(BacklogPageCount(*st), 1);
  EXPECT_EQ(BacklogPage(*st, 1), "kept");
  EXPECT_EQ(BacklogPage(*st, 0), "");
}

TEST(Backlog, APageLongerThanItsBufferCommitsEarly) {
  auto st = Engine();
  BacklogSetSpeaker(*st, "name");
  const std::string chunk(1000, 'a');
  // Four chunks fit in a page. The fifth would pass the limit, so the 4000 bytes are committed
  // first, and the fifth and sixth make up the new open page.
  for (int i = 0; i < 6; ++i) BacklogAppend(*st, chunk);
  EXPECT_EQ(BacklogPageCount(*st), 1);
  EXPECT_EQ(BacklogPage(*st, 1).size(), 4000u) << "committed before it would pass its buffer";
  EXPECT_EQ(BacklogPage(*st, 0).size(), 2000u);
  EXPECT_EQ(BacklogSpeaker(*st, 0), "name") << "the page goes on with its speaker";
  // One append larger than a whole page must not leave the open page over the limit either.
  BacklogAppend(*st, std::string(20000, 'b'));
  EXPECT_LE(BacklogPage(*st, 0).size(), kBacklogPageBytes);
}

TEST(Backlog, LinesIndentsAndSpeakers) {
  auto st = Engine();
  BacklogSetSpeaker(*st, "aoi");
  BacklogAppend(*st, "ab");
  BacklogNewLine(*st);
  BacklogIndent(*st, 2);
  BacklogAppend(*st, "c");
  // The bytes 0x81 0x40 are the full-width blank of Shift-JIS, one for each step of indent. The
  // literal is split before "c" because the compiler would otherwise read that letter as a further
  // hex digit of \x40.
  EXPECT_EQ(BacklogPage(*st, 0), "ab\n\n\x81\x40\x81\x40" "c");
  BacklogCommit(*st);
  BacklogCommit(*st);  // a committed page is not committed twice
  EXPECT_EQ(BacklogSpeaker(*st, 1), "aoi");
  EXPECT_EQ(BacklogPageCount(*st), 1);
}

TEST(Backlog, ReadingCommandsTakeTheirPages) {
  // The second argument is the page number: 1 is the committed page and 0 the open one. gettext
  // takes no number and reads the open page.
  auto st = Engine("*start\ngetlog $1,1:getlogtext $2,1:gettaglog $3,1:gettext $4:getlog $5,0\nend\n");
  BacklogSetSpeaker(*st, "beni");
  Page(*st, "\x88\x9f\nb");
  BacklogAppend(*st, "x\n\\y");
  const test::RunResult r = test::RunCatchingExit(*st, [&] {
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  });
  EXPECT_FALSE(st->fatal) << r.message;
  EXPECT_EQ(st->script.strVars[1], "\x88\x9f\nb");
  // getlogtext drops the line feed that getlog keeps. The split literal again keeps "b" out of the
  // hex escape.
  EXPECT_EQ(st->script.strVars[2], "\x88\x9f" "b");
  EXPECT_EQ(st->script.strVars[3], "beni");
  EXPECT_EQ(st->script.strVars[4], "xy") << "gettext drops line feeds and backslashes";
  EXPECT_EQ(st->script.strVars[5], "x\n\\y");
}

TEST(Backlog, ReadingCommandsWantAStringVariable) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"*start\ngetlog %1,1\n", "getlogの引数は文字変数です。"},
      {"*start\ngetlogtext %1,1\n", "getlogtextの引数は文字変数です。"},
      {"*start\ngettaglog %1,1\n", "gettaglogの引数は文字変数です。"},
      {"*start\ngettext %1\n", "gettextの引数は文字変数です。"},
  };
  for (const auto& c : cases) {
    auto st = Engine(c.script);
    test::ExpectFatal(*st, [&] {
      GotoLabel(*st, "start");
      ExecuteScript(*st, ExecMode::Game);
    }, "構文エラー", c.message);
  }
}

}  // namespace
}  // namespace talemill
