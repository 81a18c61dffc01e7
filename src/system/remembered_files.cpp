/*
 * Carries global variables and the logs of file and label names from one run to the next.
 * ReadGlobalVariables comes before other reads from the save folder, since it takes that folder's
 * name from envdata. Names enter a log through AddToLog, whether they come from disk or from the
 * running script, and ReadNameLogs must have run before SaveNameLogs writes anything.
 */
#include "system/remembered_files.h"

#include "core/engine_state.h"
#include "script/script_calls.h"
#include "script/variables.h"
#include "system/backlog_viewer.h"
#include "system/engine_files.h"
#include "system/memory_formats.h"
#include "system/read_history.h"
#include "text/click_wait.h"

namespace talemill {

namespace {

constexpr std::string_view kGlobalsFile = "gloval.sav";
constexpr std::string_view kEnvironmentFile = "envdata";
constexpr std::string_view kFileLogFile = "Tmilflog.dat";
constexpr std::string_view kLabelLogFile = "Tmilllog.dat";

void AddToLog(NameLog& log, std::string entry) {
  // A full log drops new names silently; names already in it are still found.
  if (log.entries.size() >= kLogMaxEntries || log.index.count(entry)) return;
  // The index takes its copy first, because the next line moves the string away.
  log.index.insert(entry);
  log.entries.push_back(std::move(entry));
}

void ReadLog(EngineState& st, NameLog& log, std::string_view file) {
  log = NameLog{};
  std::string bytes;
  if (!ReadEngineFile(st, file, true, bytes)) return;
  // Going through AddToLog rebuilds the index and drops duplicates found in the file.
  for (std::string& e : DecodeLog(bytes)) AddToLog(log, std::move(e));
}

}  // namespace

void ReadGlobalVariables(EngineState& st) {
  std::string env;
  // A refused folder name leaves the current save folder in place.
  if (ReadEngineFile(st, kEnvironmentFile, false, env)) SetSaveFolder(st, DecodeEnvSaveFolder(env));
  const int first = ClampedGlobalBoundary(st);
  std::string bytes;
  ReadEngineFile(st, kGlobalsFile, true, bytes);  // a missing file reads as no bytes
  const GlobalValues v = DecodeGlobals(bytes, static_cast<size_t>(kVariableCount - first));
  for (int n = first; n < kVariableCount; ++n) {
    // Positions count from the boundary: with first at 200, variable 205 is entry 5. The boundary
    // is not stored, so a script that moves it gets the old values under other numbers.
    SetNumVar(st, n, v.numbers[static_cast<size_t>(n - first)]);
    SetStrVar(st, n, v.strings[static_cast<size_t>(n - first)]);
  }
}

void SetGlobalOn(EngineState& st) { st.system.memory.globalOn = true; }

void SaveGlobalVariables(EngineState& st) {
  if (!st.system.memory.globalOn) return;
  const int first = ClampedGlobalBoundary(st);
  GlobalValues v;
  for (int n = first; n < kVariableCount; ++n) {
    v.numbers.push_back(GetNumVar(st, n));
    v.strings.push_back(GetStrVar(st, n));
  }
  WriteEngineFile(st, kGlobalsFile, true, EncodeGlobals(v));
}

void ReadNameLogs(EngineState& st) {
  MemoryState& m = st.system.memory;
  m.fileLog = NameLog{};
  m.labelLog = NameLog{};
  if (st.script.options.fileLog) ReadLog(st, m.fileLog, kFileLogFile);
  if (st.script.options.labelLog) ReadLog(st, m.labelLog, kLabelLogFile);
  // Set even when a file was missing or a log is turned off, since saving can then no longer
  // overwrite unread entries.
  m.logsRead = true;
}

void SaveNameLogs(EngineState& st) {
  const MemoryState& m = st.system.memory;
  if (!m.logsRead) return;
  if (st.script.options.fileLog) WriteEngineFile(st, kFileLogFile, true, EncodeLog(m.fileLog.entries));
  if (st.script.options.labelLog) WriteEngineFile(st, kLabelLogFile, true, EncodeLog(m.labelLog.entries));
}

void ForgetReadsOfThisStart(EngineState& st) {
  ResetBacklogViewer(st);
  MemoryState& m = st.system.memory;
  m.logsRead = false;
  m.environmentRead = false;
  StopReadHistory(st);
  // StopReadHistory leaves this setting alone, so the default is restored here.
  m.readHistory.skipOn = true;
}

void LogFileName(EngineState& st, std::string_view name) {
  if (st.script.options.fileLog && !name.empty()) AddToLog(st.system.memory.fileLog, LoggedFileName(name));
}

void LogLabel(EngineState& st, std::string_view name) {
  if (st.script.options.labelLog && !name.empty()) AddToLog(st.system.memory.labelLog, LoggedLabel(name));
}

bool IsFileLogged(EngineState& st, std::string_view name) {
  // The name must take the same form as in LogFileName: "bg/a.bmp" is stored and sought as
  // "BG\A.BMP".
  return st.system.memory.fileLog.index.count(LoggedFileName(name)) != 0;
}

bool IsLabelLogged(EngineState& st, std::string_view name) {
  return st.system.memory.labelLog.index.count(LoggedLabel(name)) != 0;
}

void InstallMemoryHooks(EngineState& st) {
  // The two logging functions share one signature, as do the two lookups, so swapped arguments
  // would still compile.
  RegisterLogCalls(st, LogLabel, IsFileLogged, IsLabelLogged, LogFileName);
  RegisterBacklogViewer(st, ViewBacklog);
}

}  // namespace talemill
