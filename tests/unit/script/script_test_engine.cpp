/*
 * Builds a script engine without the shell and turns its fatal errors into values a test can
 * compare. MakeScriptEngine installs CaptureFatal as the fatal-error hook, so title, message and
 * read position land in the TestEngine. RunCatchingExit then catches the EngineExit that ends the
 * run and copies the texts into a RunResult; ExpectFatal and PlayScript rest on it.
 */
#include "script_test_engine.h"

#include "script/command_table.h"
#include "script/commands.h"
#include "script/execute.h"
#include "script/labels.h"

namespace talemill::test {

namespace {

void CaptureFatal(EngineState& st, std::string_view title, std::string_view message) {
  // The cast holds because MakeScriptEngine, which installs this hook, allocates a TestEngine.
  auto& t = static_cast<TestEngine&>(st);
  t.fatal = true;
  t.title = title;
  t.message = message;
  t.errorPos = st.ReadPos;
}

}  // namespace

std::unique_ptr<TestEngine> MakeScriptEngine(const std::string& script, bool buildLabels) {
  auto st = std::make_unique<TestEngine>();
  st->hooks.fatalError = CaptureFatal;
  st->ScriptText = script;
  st->ScriptLength = static_cast<int>(script.size());
  st->FileEndTable.fill(16777215);  // the whole text is file 0
  PrepareScriptStart(*st);
  RegisterCommands(*st, ScriptCommands());
  if (buildLabels) BuildLabelTable(*st);
  return st;
}

RunResult RunCatchingExit(TestEngine& st, const std::function<void()>& body) {
  RunResult r;
  // Clearing both flags lets one engine run several failing bodies in a row. Title and message
  // stay from the last error, so they count only together with `exited`.
  st.shell.inFatalError = false;
  st.fatal = false;
  try {
    body();
  } catch (const EngineExit& e) {
    r.exited = true;
    r.code = e.code;
  }
  r.title = st.title;
  r.message = st.message;
  return r;
}

void ExpectFatal(TestEngine& st, const std::function<void()>& body, const std::string& title,
                 const std::string& message) {
  RunResult r = RunCatchingExit(st, body);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.code, kExitFatal);
  EXPECT_TRUE(st.fatal);
  EXPECT_EQ(r.title, title);
  EXPECT_EQ(r.message, message);
}

Played PlayScript(const std::string& define, const std::string& game, const std::string& gameDir) {
  Played p;
  // Labels are left unbuilt here so that an error in BuildLabelTable is raised inside
  // RunCatchingExit and reaches the result.
  p.st = MakeScriptEngine("*define\n" + define + "\ngame\n*start\n" + game + "\nend\n", false);
  TestEngine& st = *p.st;
  st.shell.gameDir = gameDir;
  p.result = RunCatchingExit(st, [&] {
    BuildLabelTable(st);
    ExecuteScript(st, ExecMode::Define);
    GotoLabel(st, "start");
    ExecuteScript(st, ExecMode::Game);
  });
  return p;
}

}  // namespace talemill::test
