#pragma once
// What the checker's passes share: the loaded script, the facts the first pass gathers, and the
// findings the second one makes.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/check/check.h"
#include "shell/check/cursor.h"

namespace talemill {

struct EngineState;

namespace check {

struct LabelDef {
  int pos = 0;  // the '*'
};

struct RawFinding {
  int pos = 0;  // script offset the finding belongs to
  CheckSeverity severity = CheckSeverity::Error;
  std::string message;  // Shift-JIS
};

// What the script says about itself, found before anything is reported.
struct ScriptFacts {
  int defineStart = -1;  // offset of the *define label, -1 when missing
  bool archivesEnabled = false;  // tma, tm2 or tm3 in the define block
  bool shift1 = false, shift2 = false;  // tm2, tm3
  std::string archiveFolder;            // tmadir, when given as a literal
  bool archivePlugins = false;          // arc: plug-ins read archives the checker cannot
  bool imagePlugins = false;            // spi: plug-ins read kinds of picture the engine does not
  bool rubyUsed = false;         // rubyon or rubyon2 anywhere
  bool preTextGosub = false;
  bool textGosub = false;
  bool zenkakko = false;
  std::map<std::string, int> userCommands;  // defsub names and where they are declared
};

// Script offsets as file names and lines, the way the loader joined the files.
struct Locator {
  std::vector<std::string> fileNames;  // per file number; one name for a scrambled script
  std::vector<int> fileStarts;         // offset where each file's text starts
  std::vector<int> newlines;           // offsets of every newline, ascending
  bool scrambled = false;

  void Build(const EngineState& st, const std::string& scrambledName);
  // File number (index into fileNames) and 1-based line of `pos`.
  std::pair<int, int> Locate(int pos) const;
  std::string Where(int pos) const;  // "FILE:LINE"
};

struct Context {
  EngineState& st;  // the script loaded, the command tables registered, the archives on
  const std::string& text;
  const Locator& where;
  std::map<std::string, LabelDef> labels;
  ScriptFacts facts;
  bool reporting = false;  // false in the first pass
  std::vector<RawFinding> findings;
  std::map<std::string, bool> resourceCache;  // lower-case name: found

  void Report(int pos, CheckSeverity severity, std::string message) {
    if (reporting) findings.push_back({pos, severity, std::move(message)});
  }
  void Error(int pos, std::string message) { Report(pos, CheckSeverity::Error, std::move(message)); }
  void Warning(int pos, std::string message) { Report(pos, CheckSeverity::Warning, std::move(message)); }
};

// check_labels.cpp: the label table as the engine builds it, every duplicate reported.
void CollectLabels(Context& cx);
// A jump to `name` (lower case) at `pos`: a missing label is an error.
void UseLabel(Context& cx, int pos, std::string_view name);

// statements.cpp: one walk over the whole script, statement by statement.
void WalkScript(Context& cx);

// arguments.cpp: a command's arguments, checked by the kinds its shape gives.
void CheckArguments(Context& cx, Cursor& c, std::string_view command);

// The commands the argument table knows (each must be a command of the engine's tables).
std::vector<std::string_view> ArgumentShapeCommands();

// text_lines.cpp: one display line from `c.pos` to its newline.
void CheckDisplayLine(Context& cx, Cursor& c);

// resources.cpp: a file named by a literal string, on disk (any case) or in the archives.
bool ResourceExists(Context& cx, std::string_view name);
void CheckResource(Context& cx, int pos, std::string_view name);
void CheckImageTag(Context& cx, int pos, std::string_view tag);

}  // namespace check
}  // namespace talemill
