#include <gtest/gtest.h>

#include "core/exit.h"
#include "script/command_table.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script/variables.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

// Runs the define block, then the game from *start, as the shell does.
RunResult RunGame(TestEngine& st) {
  return RunCatchingExit(st, [&] {
    ExecuteScript(st, ExecMode::Define);
    GotoLabel(st, "start");
    ExecuteScript(st, ExecMode::Game);
  });
}

TEST(ExecuteScript, DefineBlockEndsAtGame) {
  auto st = MakeScriptEngine("*define\nnumalias a,5 : numalias b,6\n~game\n*start\n");
  ExecuteScript(*st, ExecMode::Define);
  EXPECT_TRUE(st->script.defineEnded);
  EXPECT_EQ(st->script.numAliases.size(), 2u);
}

TEST(ExecuteScript, EndExitsWithZero) {
  auto st = MakeScriptEngine("*define\ngame\n*start\n; a comment\n*a\n\tgoto *b\n*c\nend\n*b\ngoto *C\n");
  RunResult r = RunGame(*st);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_FALSE(st->fatal);
}

TEST(ExecuteScript, DisplayLinesGoToTheTextHook) {
  auto st = MakeScriptEngine("*define\ngame\n*start\n\x82\xa0Hello\nend\n");
  st->script.calls.displayLine = [](EngineState& e) {
    e.script.strVars[0] += "shown;";
    while (e.Cur() != '\n') ++e.ReadPos;
  };
  RunGame(*st);
  EXPECT_EQ(st->script.strVars[0], "shown;");
  // Without a text hook the line is passed over.
  st = MakeScriptEngine("*define\ngame\n*start\n\x82\xa0 text\nend\n");
  EXPECT_EQ(RunGame(*st).code, kExitOk);
}

TEST(ExecuteScript, Errors) {
  struct Case {
    std::string script, title, message;
    std::string errorAt;  // the script text from the error position on
  };
  const Case cases[] = {
      {"*define\ngame\n*start\nfoo 1\n", "構文エラー", "不正な命令\"foo\"です。", "1\n"},
      {"*define\ngame\n*start\nGoTo *x\n", "ラベルエラー", "ラベル*xは存在しません", "\n"},
      {"*define\ngame\n*start\n", "スクリプトエラー", "ファイルの終端に達しました。", ""},
      {"*define\n「Hello」\ngame\n", "定義ブロックエラー", "*defineブロックには、表示文はおけません。", "「Hello」\ngame\n"},
      {"*define\ngame\n*start\nnumalias a,1\n", "構文エラー", "不正な命令\"numalias\"です。", "a,1\n"},
      {"*define\ngame\n*start\ngame\n", "構文エラー", "不正な命令\"game\"です。", "\n"},
      {"*start\n", "ラベルエラー", "ラベル*defineは存在しません", "*start\n"},
  };
  for (const Case& c : cases) {
    auto st = MakeScriptEngine(c.script);
    RunResult r = RunGame(*st);
    EXPECT_EQ(r.code, kExitFatal) << c.script;
    EXPECT_EQ(r.title, c.title) << c.script;
    EXPECT_EQ(r.message, c.message) << c.script;
    EXPECT_EQ(st->ScriptText.substr(static_cast<size_t>(st->errorPos)), c.errorAt) << c.script;
  }
}

// The execution loop runs a command with a runner before it checks define-only names or plain
// commands, so a table may not give a runner to any other kind of command.
TEST(ExecuteScript, RunnersOnlyForPlainCommands) {
  const PlainRunner run = [](EngineState&, const CommandDef&, const char* args) { return args; };
  const CommandHandler handler = [](EngineState&, const CommandDef&) {};
  const CommandDef notPlain[] = {{"zrun", handler, false, 0, false, run}};
  const CommandDef defineOnly[] = {{"zrun", handler, true, 0, true, run}};
  const CommandDef fine[] = {{"zrun", handler, false, 0, true, run}};
  for (CommandSpan table : {CommandSpan(notPlain), CommandSpan(defineOnly)}) {
    auto st = MakeScriptEngine("");
    ExpectFatal(*st, [&] { RegisterCommands(*st, table); }, "起動エラー", "命令zrunの登録が正しくありません。");
  }
  auto st = MakeScriptEngine("*define\nzrun : zrun\nmov %1,2\ngame\n");
  RegisterCommands(*st, fine);
  RunResult r = RunCatchingExit(*st, [&] { ExecuteScript(*st, ExecMode::Define); });
  EXPECT_FALSE(r.exited) << r.message;
  EXPECT_EQ(st->script.numVars[1], 2);
}

// With no work pending, plain statements run back to back in the loop's fast path, through
// the commands' runners; work left pending sends every statement through its handler. Both ways give the
// same variables, the same error and the same error position.
TEST(ExecuteScript, FastPathAgreesWithHandlers) {
  const std::string scripts[] = {
      "for %0=1 to 30\nif %0 mod 3 == 0 add %1,%0\nnotif %0 mod 5 == 0 add %2,1 : add %3,%0*2\nnext\n",
      "mov %1,7 : mov %2,%1 : add %2,  %1 : if %2==14 && %1 < 8 mov %3,1\nif %1 >= 7 & %2 <> 3 mov %4,%1/2\n",
      "mov %1,-5\nif %1 < 0 mov %2,1\nif %1 * -1 == 5 mov %3,1\nif (%1) == -5 mov %4,1\nif %1\t== -5 mov %5,1\n",
      "mov %1,3\nif %1 mod 2 == 1 if %1 / 3 == 1 mov %2,9\nfor %5=10 to 1 step -3\nadd %6,%5\nnext\n",
      "numalias n,4\nmov %n,12\nadd %n,n\nmov $1,\"a\"\nadd $1,\"b\"\nif $1 == \"ab\" mov %7,1\n",
      "intlimit 0,0,5\nfor %0=1 to 100\nadd %1,1\nif %1>20 break\nnext\n",
      "mov %1,2147483647\nadd %1,1\nfor %2=2147483646 to 2147483647\nadd %3,1\nnext\n",
      "mov %1,1\nif %1 == 1/0 mov %2,1\n",
      "mov %1,1\nnext\n",
      "mov %4096,1\n",
      "add %1\n",
      "mov %1,1\nif %1 == 1",
  };
  auto runOne = [](const std::string& body, bool hooked) {
    auto st = MakeScriptEngine("*define\n" + body + "\ngame\n");
    if (hooked) {
      // Work that stays pending keeps the loop off its fast path.
      RegisterPendingWork(*st, PendingWork::Traps, [](EngineState&) {});
      SetPendingWork(*st, PendingWork::Traps);
    }
    RunResult r = RunCatchingExit(*st, [&] { ExecuteScript(*st, ExecMode::Define); });
    std::string state = r.title + "|" + r.message + "|" + std::to_string(st->errorPos);
    for (int n = 0; n < 8; ++n) state += "|" + std::to_string(st->script.numVars[static_cast<size_t>(n)]);
    return state + "|" + st->script.strVars[1];
  };
  for (const std::string& body : scripts) EXPECT_EQ(runOne(body, false), runOne(body, true)) << body;
}

TEST(ExecuteScript, EndRunsTheLayerPluginFinalisation) {
  auto st = MakeScriptEngine("*define\ngame\n*start\nend\n");
  st->script.calls.finalizeLayerPlugins = [](EngineState& e) { e.script.numVars[0] = 1; };
  EXPECT_EQ(RunGame(*st).code, kExitOk);
  EXPECT_EQ(st->script.numVars[0], 1);
}

}  // namespace
}  // namespace talemill::test
