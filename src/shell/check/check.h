#pragma once
// `talemill check`: reads a game's script with the engine's loader, without playing it, and
// reports in the compilers' "file:line: message" form what would stop the game or show garbled
// text. Errors make the exit status 1; warnings do not.
#include <string>
#include <vector>

namespace talemill {

enum class CheckSeverity { Warning, Error };

struct CheckFinding {
  std::string file;  // the script file the line came from: "0.txt", "05.txt", "tmscript.dat"
  int line = 0;
  CheckSeverity severity = CheckSeverity::Error;
  std::string message;  // Shift-JIS, as the script's own names and text are
};

struct CheckResult {
  bool scriptFound = false;
  std::vector<CheckFinding> findings;  // in script order
  int errors = 0;
  int warnings = 0;
};

struct EngineState;

CheckResult CheckGame(const std::string& gameDir);
// The same for a script already loaded into `st` (its command tables registered, its game folder
// set); `source` names a scrambled script, or is anything else for numbered text files.
void CheckLoadedScript(EngineState& st, const std::string& source, CheckResult& result);

// What the terminal shows, in UTF-8: one "file:line: error: ..." line per finding, then a
// closing line with the counts.
std::string FormatCheckReport(const CheckResult& result, const std::string& gameDir);

// `talemill check [GAME_DIR]` (argv[0] is "check"): prints the report, returns the exit status
// (0 clean or warnings only, 1 errors, 2 a bad command line or no script).
int RunCheckCommand(int argc, char** argv);

}  // namespace talemill
