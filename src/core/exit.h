#pragma once
// The one way a run ends. `EngineExit` is thrown only by `EndRun` (core/fatal.cpp) and caught
// only by main and the test harness, so destructors run and a test can see the exit code.

namespace talemill {

struct EngineState;

enum ExitCode : int {
  kExitOk = 0,        // `end`, a confirmed close
  kExitFatal = 1,     // a fatal script error
  kExitUsage = 2,     // a bad command line
  kExitTimeLimit = 3, // headless --max-ms reached
};

struct EngineExit {
  int code;
};

// Runs the destroy handling (through the shell's hook), then throws EngineExit{code}.
[[noreturn]] void EndRun(EngineState& st, int code);

}  // namespace talemill
