#pragma once
// A fresh engine for script tests: the script commands registered, the script text set by
// hand, and the last fatal error's title and message captured.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "core/exit.h"

namespace talemill::test {

struct TestEngine : EngineState {
  bool fatal = false;
  std::string title, message;
  int errorPos = -1;  // ReadPos when the error was raised
};

// A heap engine (the state is large) holding `script` as its text, with every script command
// registered and the label table built.
std::unique_ptr<TestEngine> MakeScriptEngine(const std::string& script, bool buildLabels = true);

struct RunResult {
  bool exited = false;  // EngineExit was thrown
  int code = -1;
  std::string title, message;
};
// Runs `body`, catching the run's end.
RunResult RunCatchingExit(TestEngine& st, const std::function<void()>& body);

// Expects `body` to end the run with a fatal error of this title and message.
void ExpectFatal(TestEngine& st, const std::function<void()>& body, const std::string& title,
                 const std::string& message);

// Plays "*define\n<define>\ngame\n*start\n<game>\nend\n" (more labels may follow in `game`):
// the define block, then the game from *start, as the shell does.
struct Played {
  std::unique_ptr<TestEngine> st;
  RunResult result;
};
Played PlayScript(const std::string& define, const std::string& game, const std::string& gameDir = "");

}  // namespace talemill::test
