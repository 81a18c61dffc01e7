// The script-error box: where the error is (file and line) and what the script says there.
#include <algorithm>
#include <array>
#include <cstdio>

#include "core/engine_state.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace talemill {

namespace {

constexpr int kLastFile = 99;

struct ErrorLocation {
  int file = 0;
  int line = 1;
  int excerptStart = 0;         // the third-last newline before ReadPos, or 0
  int lastNewline = -1;         // the last newline before ReadPos, -1 when none
};

// Walks the script up to ReadPos counting newlines and file changes (by FileEndTable). The
// file number stops at 99, whatever the table says.
ErrorLocation Locate(const EngineState& st, int end) {
  ErrorLocation loc;
  int newlines = 0, newlinesAtFileStart = 0;
  std::array<int, 3> lastNewlines = {-1, -1, -1};  // [0] the latest
  for (int off = 0; off < end; ++off) {
    if (loc.file < kLastFile && off > st.FileEndTable[static_cast<size_t>(loc.file)]) {
      ++loc.file;
      newlinesAtFileStart = newlines;
    }
    if (st.ScriptText[static_cast<size_t>(off)] == '\n') {
      ++newlines;
      lastNewlines = {off, lastNewlines[0], lastNewlines[1]};
    }
  }
  loc.line = newlines - newlinesAtFileStart + 1;
  loc.excerptStart = std::max(lastNewlines[2], 0);
  loc.lastNewline = lastNewlines[0];
  return loc;
}

}  // namespace

std::string BuildErrorBoxText(const EngineState& st, std::string_view message) {
  // Stop at the text's end (and at its NUL): the excerpt is shown as a C string.
  int end = std::clamp(st.ReadPos, 0, static_cast<int>(st.ScriptText.size()));
  const size_t nul = st.ScriptText.find('\0');
  if (nul != std::string::npos) end = std::min(end, static_cast<int>(nul));
  const ErrorLocation loc = Locate(st, end);

  std::string text(message);
  text += "\n\n";
  char place[64];
  const std::string plainName = std::to_string(loc.file) + ".txt";
  const bool plainExists = platform::FindFile(st.shell.gameDir, plainName).has_value();
  std::snprintf(place, sizeof place, plainExists ? "%d.txt line:%d\n" : "0%d.txt line:%d\n", loc.file, loc.line);
  text += place;
  for (int off = loc.excerptStart; off < end; ++off) {
    const char c = st.ScriptText[static_cast<size_t>(off)];
    text += c;
    if (c == '\n') text += off == loc.lastNewline ? '>' : '|';
  }
  return text;
}

void ShowFatalError(EngineState& st, std::string_view title, std::string_view message) {
  platform::ReleaseInstanceLock(st.shell.instanceLockFd);
  // Error save into slot 999 (errorsave) goes here once saving exists.
  const std::string text = BuildErrorBoxText(st, message);
  // Every layer plug-in's finalisation entry runs here once plug-ins exist.
  if (st.platform) {
    st.platform->SetTimerEnabled(false);
    st.platform->MessageBox(title, text, platform::BoxButtons::Ok, platform::BoxIcon::Error);
  }
  // Sound stops here (fade times 0, every channel and the wave player) once sound exists.
  // The run then ends with exit code 1 through EndRun, which runs the destroy handling.
}

}  // namespace talemill
