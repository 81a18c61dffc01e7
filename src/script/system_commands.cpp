// The clock, small file operations, registry and profile reads, and other programs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_state.h"
#include "script/work_cost.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "script/game_files.h"
#include "script/handlers.h"
#include "script/ini_reader.h"
#include "script/labels.h"
#include "script/readers.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr const char* kSyntax = "構文エラー";
constexpr size_t kProfileValueBytes = 255;  // registry and ini values: 256 bytes with the NUL

// Checks the '$' sign and the variable number but returns only the number: the variable's content
// is never read, so a handler can parse its remaining arguments first and store the result last.
int StrVarArgument(EngineState& st, const char* message) {
  if (SkipBlanks(st) != '$') FatalError(st, kSyntax, message);
  ++st.ReadPos;
  int n = ReadOperand(st);
  CheckStrVarNumber(st, n);
  return n;
}

int NumVarArgument(EngineState& st, const char* message, const char* title) {
  if (SkipBlanks(st) != '%') FatalError(st, title, message);
  ++st.ReadPos;
  int n = ReadOperand(st);
  CheckNumVarNumber(st, n);
  return n;
}

// Headless runs never start programs: they note what would have been started.
void NoteLaunch(EngineState& st, const char* command, const std::string& text) {
  // Script text is Shift-JIS, so it is converted to UTF-8 for the transcript. The platform pointer
  // is used untested here: callers must have ruled out null.
  st.platform->Transcript("launch", {{"command", command}, {"text", platform::SjisToUtf8(text)}});
}

}  // namespace

// One handler serves two commands: a nonzero `cmd.arg` selects the time, zero the date.
void CmdDateTime(EngineState& st, const CommandDef& cmd) {
  const char* name = cmd.arg ? "time" : "date";
  const char* ordinal[] = {"第一", "第ニ", "第三"};
  int vars[3];
  // All three variable numbers are read and checked before any value is stored, so a number
  // computed from another variable still sees its old value.
  for (int i = 0; i < 3; ++i) {
    if (i > 0) ReadComma(st);
    if (SkipBlanks(st) != '%') FatalErrorF(st, kSyntax, "%sの%s引数は数字変数です。", name, ordinal[i]);
    ++st.ReadPos;
    vars[i] = ReadNumber(st);
    CheckNumVarNumber(st, vars[i]);
  }
  // Without a platform, the struct's default values are what gets stored.
  platform::LocalDateTime now;
  if (st.platform) now = st.platform->Now();
  // The year keeps its last two digits as a plain number: 2005 gives 5, not "05".
  const int values[3] = {cmd.arg ? now.hour : now.year % 100, cmd.arg ? now.minute : now.month,
                         cmd.arg ? now.second : now.day};
  // SetNumVar applies `intlimit`, so a limited variable may end up with a different value. If a
  // variable is named twice, the later value wins.
  for (int i = 0; i < 3; ++i) SetNumVar(st, vars[i], values[i]);
}

void CmdFileExist(EngineState& st, const CommandDef&) {
  int n = NumVarArgument(st, "fileexistの第一引数は数字変数です。", "エラー");
  ReadComma(st);
  std::string name = ReadString(st);
  ChargeFileOpen(st);
  // With no archive owner registered, the game's files alone are asked.
  bool exists = st.script.calls.resourceExists ? st.script.calls.resourceExists(st, name) : GameFileExists(st, name);
  SetNumVar(st, n, exists ? 1 : 0);
}

void CmdLabelExist(EngineState& st, const CommandDef&) {
  int n = NumVarArgument(st, "labelexistの第一引数は数字変数です。", "エラー");
  ReadComma(st);
  std::string label = ReadLabel(st);
  SetNumVar(st, n, FindLabel(st, label) ? 1 : 0);
}

void CmdFileCreate(EngineState& st, const CommandDef&) {
  std::string name = ReadString(st);
  ChargeFileOpen(st);
  ChargeFileWrite(st);
  // An existing file is replaced by an empty one. A name that yields no writable path is skipped
  // without an error, though its cost has already been charged.
  if (std::optional<std::string> path = WritableGamePath(st, name)) platform::WriteFileAtomic(st.shell.gameDir, *path, "");
}

void CmdFileRemove(EngineState& st, const CommandDef&) {
  std::string name = ReadString(st);
  ChargeFileOpen(st);
  // This path serves only as permission to write; the file removed is the one FindFile locates. A
  // missing file is ignored.
  if (!WritableGamePath(st, name)) return;
  if (std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name)) {
    platform::RemoveFile(st.shell.gameDir, *path);
  }
}

void CmdReadFile(EngineState& st, const CommandDef&) {
  int n = StrVarArgument(st, "readfileの第一引数は文字変数です。");
  ReadComma(st);
  std::string name = ReadString(st);
  ChargeFileOpen(st);
  std::string bytes;
  // On failure the variable keeps its old value, whereas `getini` stores an empty string.
  if (!ReadGameOrArchiveFile(st, name, bytes)) return;
  // The text ends at the first zero byte.
  if (size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  // SetStrVar keeps at most 2047 bytes, so a longer file loses its tail.
  SetStrVar(st, n, bytes);
}

void CmdGetReg(EngineState& st, const CommandDef&) {
  int n = StrVarArgument(st, "getregの第一引数は文字変数です。");
  ReadComma(st);
  // Both strings are read and dropped to move the read position past them; otherwise execution
  // would resume inside the arguments.
  ReadString(st);
  ReadComma(st);
  ReadString(st);
  // There is no registry here: every value reads as missing.
  SetStrVar(st, n, "");
}

void CmdGetIni(EngineState& st, const CommandDef&) {
  int n = StrVarArgument(st, "getiniの第一引数は文字変数です。");
  ReadComma(st);
  std::string file = ReadString(st);
  ReadComma(st);
  std::string section = ReadString(st);
  ReadComma(st);
  std::string key = ReadString(st);
  std::string text, value;
  ChargeFileOpen(st);
  std::optional<std::string> path = platform::FindFile(st.shell.gameDir, file);
  // A missing file, a directory, a failed read and an absent key all leave `value` empty, so the
  // script cannot tell them apart.
  if (path && platform::IsRegularFile(*path) && platform::ReadWholeFile(*path, text)) {
    value = FindIniValue(text, section, key).value_or("");
  }
  // This limit is tighter than SetStrVar's: a 300-byte value is cut to at most 255.
  TruncateSjis(value, kProfileValueBytes);
  SetStrVar(st, n, value);
}

void CmdShell(EngineState& st, const CommandDef&) {
  std::string target = ReadString(st);
  if (!st.platform) return;
  if (st.platform->IsHeadless()) {
    NoteLaunch(st, "shell", target);
    return;
  }
  // The target is one list element, so spaces in it do not split it, and nothing waits for the
  // process.
  platform::StartProcess({"xdg-open", target}, st.shell.gameDir);
}

void CmdWinExec(EngineState& st, const CommandDef&) {
  std::string line = ReadString(st);
  ReadComma(st);
  int wait = ReadNumber(st);
  // The launched program may want the sound device: the MIDI music, the CD and the wave player
  // stop first.
  if (st.script.calls.stopForLaunch) st.script.calls.stopForLaunch(st);
  if (!st.platform) return;
  if (st.platform->IsHeadless()) {
    NoteLaunch(st, "winexec", line);
    return;
  }
  int64_t pid = platform::StartProcess(platform::SplitCommandLine(line), st.shell.gameDir);
  // A negative pid means nothing was started, so there is nothing to wait for and the script
  // simply continues.
  if (wait == 0 || pid < 0) return;
  // The engine waits until the program ends, with the window still answering.
  while (!platform::ProcessEnded(pid) && !st.shell.ShutdownInProgress) {
    // Handling messages here lets a shutdown begin during the wait, which ends the loop even if
    // the program is still running.
    PumpOneMessage(st, PumpVariant::A);
    // The pause keeps the loop from using a whole processor core while it polls.
    st.platform->SleepMs(10);
  }
}

void CmdVersionStr(EngineState& st, const CommandDef&) {
  std::string first = ReadString(st);
  ReadComma(st);
  std::string second = ReadString(st);
  st.script.versionText = first;
  st.script.creditText = second;
}

}  // namespace talemill
