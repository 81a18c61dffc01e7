// `talemill check`: loads the script as the engine does, finds its labels, then walks it twice:
// once to learn what the define block switches on and which user commands exist, once to
// report.
#include "shell/check/check.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "archive/archive.h"
#include "core/engine_state.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "script/load_script.h"
#include "shell/check/context.h"
#include "shell/command_sets.h"

namespace talemill {

namespace check {

namespace {

constexpr int kScriptFiles = 100;

bool Exists(const std::string& dir, const std::string& name) {
  std::optional<std::string> path = platform::FindFile(dir, name);
  return path && platform::IsRegularFile(*path);
}

// The name of the script the loader reads, chosen as the loader chooses: the scrambled file
// when there is no 0.txt (or 00.txt), else the numbered files ("text"); empty when there is none.
std::string ScriptSource(const std::string& dir) {
  const bool first = Exists(dir, "0.txt") || Exists(dir, "00.txt");
  if (!first && Exists(dir, "tmscript.zat")) return "tmscript.zat";
  if (!first && Exists(dir, "tmscript.dat")) return "tmscript.dat";
  for (int i = 0; i < kScriptFiles; ++i) {
    if (Exists(dir, std::to_string(i) + ".txt") || (i < 10 && Exists(dir, "0" + std::to_string(i) + ".txt"))) {
      return "text";
    }
  }
  return "";
}

std::string ArchiveName(int n) { return n == 0 ? "arc.tma" : "arc" + std::to_string(n) + ".tma"; }

// Archives that lie in the game folder while the define block never switches them on.
void CheckArchivesEnabled(Context& cx) {
  if (cx.facts.archivesEnabled) return;
  const std::string folder = cx.facts.archiveFolder.empty() ? "" : cx.facts.archiveFolder + "\\";
  const int at = std::max(cx.facts.defineStart, 0);
  for (int n = 0; n < 10; ++n) {
    if (!Exists(cx.st.shell.gameDir, folder + ArchiveName(n))) continue;
    cx.Error(at, folder + ArchiveName(n) +
                     " is in the game folder but the define block never enables the archives: add \"tma\" to it");
  }
}

// True when bytes[begin, end) is well-formed UTF-8 holding at least a few three-byte
// characters: Shift-JIS text almost never is, and a script saved as UTF-8 always is.
bool ReadsAsUtf8(const std::string& bytes, size_t begin, size_t end) {
  int wide = 0;
  for (size_t i = begin; i < end;) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const int follow = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (follow < 0 || i + static_cast<size_t>(follow) >= end) return false;
    for (int k = 1; k <= follow; ++k) {
      if ((static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    }
    if (follow == 2) ++wide;
    i += static_cast<size_t>(follow) + 1;
  }
  return wide >= 3;
}

// A script file saved as UTF-8: every Japanese line would garble, so one finding says why.
void CheckEncoding(Context& cx, const Locator& where) {
  const std::string& text = cx.st.ScriptText;
  for (size_t f = 0; f < where.fileStarts.size(); ++f) {
    const auto begin = static_cast<size_t>(std::max(where.fileStarts[f], 0));
    const size_t end = f + 1 < where.fileStarts.size()
                           ? std::min(text.size(), static_cast<size_t>(std::max(where.fileStarts[f + 1], 0)))
                           : text.size();
    if (begin >= end || !ReadsAsUtf8(text, begin, end)) continue;
    cx.Error(static_cast<int>(begin), "this file reads as UTF-8, but scripts are Shift-JIS (CP932): convert it, "
                                      "e.g. iconv -f UTF-8 -t CP932 " + where.fileNames[f] + " > converted.txt");
  }
}

}  // namespace

void Locator::Build(const EngineState& st, const std::string& scrambledName) {
  scrambled = !st.ScriptIsPlainText;
  fileNames.clear();
  fileStarts.clear();
  if (scrambled) {
    fileNames.push_back(scrambledName);
    fileStarts.push_back(0);
  } else {
    for (int i = 0; i < kScriptFiles; ++i) {
      const std::string plain = std::to_string(i) + ".txt";
      fileNames.push_back(i >= 10 || Exists(st.shell.gameDir, plain) ? plain : "0" + plain);
      fileStarts.push_back(i == 0 ? 0 : st.FileEndTable[static_cast<size_t>(i - 1)] + 1);
    }
  }
  newlines.clear();
  for (size_t i = 0; i < st.ScriptText.size(); ++i) {
    if (st.ScriptText[i] == '\n') newlines.push_back(static_cast<int>(i));
  }
}

std::pair<int, int> Locator::Locate(int pos) const {
  int file = 0;
  if (!scrambled) {
    // The last file whose text starts at or before pos.
    file = static_cast<int>(std::upper_bound(fileStarts.begin(), fileStarts.end(), pos) - fileStarts.begin()) - 1;
    file = std::clamp(file, 0, static_cast<int>(fileStarts.size()) - 1);
  }
  const auto before = [&](int offset) {
    return static_cast<int>(std::lower_bound(newlines.begin(), newlines.end(), offset) - newlines.begin());
  };
  return {file, before(pos) - before(fileStarts[static_cast<size_t>(file)]) + 1};
}

std::string Locator::Where(int pos) const {
  const auto [file, line] = Locate(pos);
  return fileNames[static_cast<size_t>(file)] + ":" + std::to_string(line);
}

}  // namespace check

CheckResult CheckGame(const std::string& gameDir) {
  using namespace check;
  CheckResult result;
  const std::string source = ScriptSource(gameDir);
  if (source.empty()) return result;

  auto st = std::make_unique<EngineState>();
  st->shell.gameDir = gameDir;
  LoadScript(*st);
  RegisterAllCommands(*st);
  CheckLoadedScript(*st, source, result);
  return result;
}

void CheckLoadedScript(EngineState& engine, const std::string& source, CheckResult& result) {
  using namespace check;
  result.scriptFound = true;
  EngineState* st = &engine;
  Locator where;
  where.Build(*st, source);

  Context cx{*st, st->ScriptText, where};
  cx.reporting = true;
  CollectLabels(cx);
  auto define = cx.labels.find("define");
  cx.facts.defineStart = define == cx.labels.end() ? -1 : define->second.pos;
  cx.reporting = false;
  WalkScript(cx);

  // Resources are looked for in the archives the define block names, as the engine would.
  ArchiveState& a = st->archive;
  a.archivesOn = true;
  a.shift1 = cx.facts.shift1;
  a.shift2 = cx.facts.shift2;
  a.archiveFolder = cx.facts.archiveFolder;
  OpenArchiveSet(*st);

  cx.reporting = true;
  if (define == cx.labels.end()) cx.Error(0, "no *define label (the engine starts the define block there)");
  if (!cx.labels.count("start")) cx.Error(0, "no *start label (the game block starts there)");
  CheckArchivesEnabled(cx);
  CheckEncoding(cx, where);
  WalkScript(cx);

  std::stable_sort(cx.findings.begin(), cx.findings.end(),
                   [](const RawFinding& l, const RawFinding& r) { return l.pos < r.pos; });
  for (RawFinding& f : cx.findings) {
    const auto [file, line] = where.Locate(f.pos);
    result.findings.push_back({where.fileNames[static_cast<size_t>(file)], line, f.severity, std::move(f.message)});
    (f.severity == CheckSeverity::Error ? result.errors : result.warnings) += 1;
  }
}

namespace {

// Control bytes from the script (a carriage return left in a scrambled script, say) shown as
// escapes, so that a finding stays on its own line of the terminal.
std::string Printable(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

std::string Counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string FormatCheckReport(const CheckResult& result, const std::string& gameDir) {
  std::string out;
  for (const CheckFinding& f : result.findings) {
    out += f.file + ":" + std::to_string(f.line) + ": ";
    out += f.severity == CheckSeverity::Error ? "error: " : "warning: ";
    out += Printable(platform::SjisToUtf8(f.message));
    out += '\n';
  }
  out += gameDir + ": ";
  if (result.findings.empty()) {
    out += "no problems found\n";
  } else {
    out += Counted(result.errors, "error") + ", " + Counted(result.warnings, "warning") + "\n";
  }
  return out;
}

int RunCheckCommand(int argc, char** argv) {
  static constexpr char kUsage[] =
      "usage: talemill check [GAME_DIR]\n"
      "Reads the game's script without playing it and reports what would stop or garble it\n"
      "as FILE:LINE: error|warning: MESSAGE. Exit status 1 when it found an error.\n";
  std::string gameDir = ".";
  int given = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if ((!arg.empty() && arg[0] == '-') || ++given > 1) {
      std::fprintf(stderr, "talemill check: unexpected %s\n%s", argv[i], kUsage);
      return 2;
    }
    gameDir = argv[i];
  }
  // A script file named instead of its folder checks the folder it is in, as the player does.
  if (platform::IsRegularFile(gameDir)) {
    const size_t slash = gameDir.rfind('/');
    gameDir = slash == std::string::npos ? "." : slash == 0 ? "/" : gameDir.substr(0, slash);
  }
  if (!platform::IsDirectory(gameDir)) {
    std::fprintf(stderr, "talemill check: no game folder %s\n", gameDir.c_str());
    return 2;
  }
  const CheckResult result = CheckGame(gameDir);
  if (!result.scriptFound) {
    std::fprintf(stderr, "%s", platform::Utf8(u8"talemill check: no script (0.txt … 99.txt, 00.txt … 09.txt, tmscript.dat) in "));
    std::fprintf(stderr, "%s\n", gameDir.c_str());
    return 2;
  }
  const std::string report = FormatCheckReport(result, gameDir);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return result.errors > 0 ? 1 : 0;
}

}  // namespace talemill
