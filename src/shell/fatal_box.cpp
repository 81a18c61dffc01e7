// The script-error box: where the error is (file and line) and what the script says there.
#include <algorithm>
#include <cstdio>

#include "core/engine_state.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "core/sjis.h"
#include "script/debug_trace.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "system/saves.h"

namespace talemill {

namespace {

// The excerpt runs from the third-last newline before `end` (or from 0) to `end`.
struct Excerpt {
  int start = 0;
  int lastNewline = -1;  // the last newline before `end`, -1 when none
};

Excerpt FindExcerpt(const EngineState& st, int end) {
  Excerpt ex;
  int found = 0;
  for (int off = end - 1; off >= 0 && found < 3; --off) {
    if (st.ScriptText[static_cast<size_t>(off)] != '\n') continue;
    if (found++ == 0) ex.lastNewline = off;
    ex.start = off;
  }
  if (found < 3) ex.start = 0;
  return ex;
}

// Every line of the box, message and excerpt alike, is cut to this many bytes: a line of the
// script can be megabytes long, and the box and the transcript show it all otherwise.
constexpr size_t kBoxLineBytes = 200;

}  // namespace

std::string CutLongLines(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes * 8));
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    const size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string line(text.substr(pos, end - pos));
    if (line.size() > maxBytes) {
      TruncateSjis(line, maxBytes);
      line += "…";
    }
    out += line;
    if (nl == std::string_view::npos) break;
    out += '\n';
    pos = nl + 1;
  }
  return out;
}

std::string BuildErrorBoxText(const EngineState& st, std::string_view message) {
  // Stop at the text's end (and at its NUL): the excerpt is shown as a C string.
  int end = std::clamp(st.ReadPos, 0, static_cast<int>(st.ScriptText.size()));
  const size_t nul = st.ScriptText.find('\0');
  if (nul != std::string::npos) end = std::min(end, static_cast<int>(nul));
  const ScriptLocation loc = LocateScriptPosition(st, end);
  const Excerpt excerpt = FindExcerpt(st, end);

  std::string text(message);
  text += "\n\n";
  char place[64];
  const std::string plainName = std::to_string(loc.file) + ".txt";
  const bool plainExists = platform::FindFile(st.shell.gameDir, plainName).has_value();
  std::snprintf(place, sizeof place, plainExists ? "%d.txt line:%d\n" : "0%d.txt line:%d\n", loc.file, loc.line);
  text += place;
  for (int off = excerpt.start; off < end; ++off) {
    const char c = st.ScriptText[static_cast<size_t>(off)];
    text += c;
    if (c == '\n') text += off == excerpt.lastNewline ? '>' : '|';
  }
  return CutLongLines(text, kBoxLineBytes);
}

void ShowFatalError(EngineState& st, std::string_view title, std::string_view message) {
  platform::ReleaseInstanceLock(st.shell.instanceLockFd);
  // With `errorsave`, the game at its last save point goes into slot 999 first.
  if (st.script.options.errorSave) SaveAfterFatalError(st);
  const std::string text = BuildErrorBoxText(st, message);
  if (st.script.calls.finalizeLayerPlugins) st.script.calls.finalizeLayerPlugins(st);
  // The terminal gets the report too: a player may never see the window.
  platform::PrintBoxReport(title, text);
  if (st.platform) {
    st.platform->SetTimerEnabled(false);
    st.platform->MessageBox(title, text, platform::BoxButtons::Ok, platform::BoxIcon::Error);
  }
  // Every sound stops at once (no fades), the wave player and all channels included.
  StopEverySound(st);
  // The run then ends with exit code 1 through EndRun, which runs the destroy handling.
}

}  // namespace talemill
