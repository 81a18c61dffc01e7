/*
 * Checks the label table built from the script text and the jumps that use it: which stars count
 * as labels, their order, the errors, and where GotoLabel leaves ReadPos. MakeScriptEngine builds
 * the table itself unless its second argument is false; the error cases pass false so that the
 * failure occurs inside the checked call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/execute.h"
#include "script/labels.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

struct LogRecorder {
  static void Log(EngineState& st, std::string_view name);
};

TEST(LabelTable, ResumeOffsets) {
  struct Case {
    std::string script, label;
    std::string resumesAt;  // the script text from the resume offset on
  };
  // After the name, blanks are skipped, and so is the newline if it comes next. A comment or
  // statement on the label's own line is therefore still run, and a label at the end of the text
  // resumes at its very end.
  const Case cases[] = {
      {"*Start\nabc\n", "start", "abc\n"},
      {"x\n*a  ;comment\n", "A", ";comment\n"},
      {"  \t*b\tmov\n", "b", "mov\n"},
      {"*first\n*second\nend\n", "first", "*second\nend\n"},
      {"*last", "last", ""},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.script);
    GotoLabel(*st, c.label);
    EXPECT_EQ(st->ScriptText.substr(static_cast<size_t>(st->ReadPos)), c.resumesAt) << c.script;
  }
}

TEST(LabelTable, OnlyAStarThatBeginsALineIsALabel) {
  // *y begins a statement, after the colon, but not a line. Blanks before the star, as with *real,
  // do no harm.
  auto st = MakeScriptEngine("goto *x:*y\ntext *z\n\n  *real\n");
  EXPECT_TRUE(FindLabel(*st, "real"));
  EXPECT_TRUE(FindLabel(*st, "REAL"));
  EXPECT_FALSE(FindLabel(*st, "x"));
  EXPECT_FALSE(FindLabel(*st, "y"));
  EXPECT_FALSE(FindLabel(*st, "z"));
  EXPECT_EQ(st->script.labels.size(), 1u);
}

TEST(LabelTable, KeepsScriptOrder) {
  auto st = MakeScriptEngine("*c\n*a\n*b\n");
  ASSERT_EQ(st->script.labels.size(), 3u);
  EXPECT_EQ(st->script.labels[0].name, "c");
  EXPECT_EQ(st->script.labels[2].name, "b");
}

TEST(LabelTable, Errors) {
  auto st = MakeScriptEngine("*Dup\nx\n*dup\n", false);
  ExpectFatal(*st, [&] { BuildLabelTable(*st); }, "エラー", "ラベル*dupの多重定義です。");
  // "*Dup\n" fills bytes 0 to 4 and "x\n" 5 and 6, so *dup starts at 7 and 11 is the byte just
  // after it.
  EXPECT_EQ(st->errorPos, 11);  // the error points at the second label

  std::string many;
  for (int i = 0; i < kMaxLabels; ++i) many += "*l" + std::to_string(i) + "\n";
  // Exactly kMaxLabels labels are accepted; one more is fatal.
  st = MakeScriptEngine(many);
  EXPECT_EQ(st->script.labels.size(), static_cast<size_t>(kMaxLabels));
  st = MakeScriptEngine(many + "*onemore\n", false);
  ExpectFatal(*st, [&] { BuildLabelTable(*st); }, "エラー", "ラベルが5000を超えました。");
}

TEST(GotoLabel, MissingLabelNamesItAsGiven) {
  auto st = MakeScriptEngine("*a\n");
  ExpectFatal(*st, [&] { GotoLabel(*st, "NoSuch"); }, "ラベルエラー", "ラベル*NoSuchは存在しません");
}

TEST(GotoLabel, LogsTheLabel) {
  auto st = MakeScriptEngine("*Here\n");
  // The hook receives the name as the table stores it, in lower case, not as the script or the
  // caller spelled it.
  st->script.calls.logLabel = [](EngineState& e, std::string_view name) { e.script.strVars[0] += std::string(name) + ","; };
  GotoLabel(*st, "HERE");
  EXPECT_EQ(st->script.strVars[0], "here,");
}

}  // namespace
}  // namespace talemill::test
