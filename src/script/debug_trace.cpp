/*
 * Builds the debug window's text and mirrors each entry to the log. A command starts the text
 * afresh with its script position, name and source line; reads made after it are appended until
 * the next command replaces the lot. Window state and text live in the script record, so tracing
 * also runs without a platform object.
 */
#include "script/debug_trace.h"

#include <cstdio>
#include <cstring>

#include "core/engine_state.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"

namespace talemill {

namespace {

constexpr int kLastFile = 99;
constexpr size_t kWindowTextBytes = 1000;

void AppendToLog(EngineState& st, const std::string& entry) {
  platform::AppendToFile(st.shell.gameDir, platform::ResolvePath(st.shell.gameDir, "debuglog.txt"), entry);
}

}  // namespace

ScriptLocation LocateScriptPosition(const EngineState& st, int pos) {
  ScriptLocation loc;
  int newlines = 0, newlinesAtFileStart = 0;
  int end = std::min(pos, static_cast<int>(st.ScriptText.size()));
  for (int off = 0; off < end; ++off) {
    if (loc.file < kLastFile && off > st.FileEndTable[static_cast<size_t>(loc.file)]) {
      ++loc.file;
      newlinesAtFileStart = newlines;
    }
    if (st.ScriptText[static_cast<size_t>(off)] == '\n') ++newlines;
  }
  loc.line = newlines - newlinesAtFileStart + 1;
  return loc;
}

std::string TraceCommandText(const EngineState& st, std::string_view command) {
  ScriptLocation loc = LocateScriptPosition(st, st.ReadPos);
  char head[64];
  std::snprintf(head, sizeof head, "%d.txt line:%d ", loc.file, loc.line);
  std::string text = head;
  text += "命令:";
  text += command;
  text += "\r\n> ";
  // The current line: after the last newline before ReadPos, up to the next newline.
  const char* p = st.ScriptText.c_str();
  int begin = std::min(st.ReadPos, static_cast<int>(st.ScriptText.size()));
  while (begin > 0 && p[begin - 1] != '\n') --begin;
  const char* nl = std::strchr(p + begin, '\n');
  size_t len = nl ? static_cast<size_t>(nl - (p + begin)) : std::strlen(p + begin);
  text.append(p + begin, len);
  return text;
}

void OpenDebugWindow(EngineState& st) {
  ScriptDebug& d = st.script.debug;
  if (d.windowOpen) return;
  d.windowOpen = true;
  if (st.platform) st.platform->SetDebugWindow(true);
}

void DebugTraceCommand(EngineState& st, std::string_view command) {
  ScriptDebug& d = st.script.debug;
  // What the player did in the window since the last command: closed it, ticked the step box.
  bool open = true, step = false;
  if (st.platform && st.platform->TakeDebugWindowChange(open, step)) {
    d.windowOpen = open;
    // Closing the window also ends stepping; the command that notices the closing is still traced.
    d.stepMode = open && step;
  }
  d.text = TraceCommandText(st, command);
  if (d.logLevel != 0) AppendToLog(st, d.text + "\r\n");
  if (st.platform) st.platform->SetDebugText(d.text);
}

void DebugTraceAccess(EngineState& st, std::string_view text) {
  ScriptDebug& d = st.script.debug;
  // Cutting before the append keeps the newest entry whole: at 1012 bytes the text drops to 1000,
  // then grows by the line break and the entry. The log gets every entry uncut.
  if (d.text.size() > kWindowTextBytes) d.text.resize(kWindowTextBytes);
  d.text += "\r\n";
  d.text += text;
  if (d.logLevel != 0) AppendToLog(st, std::string(text) + "\r\n");
  if (st.platform) st.platform->SetDebugText(d.text);
}

}  // namespace talemill
