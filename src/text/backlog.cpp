#include "text/backlog.h"

#include <algorithm>

#include "core/engine_state.h"

namespace talemill {

namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";

BacklogRecord& Log(EngineState& st) { return st.text.backlog; }

// Appends to the page; a page that would outgrow its buffer is committed first and goes on as a
// new page (the bytes are never cut off or written past the end).
void AddToPage(EngineState& st, std::string_view bytes) {
  BacklogRecord& b = Log(st);
  bytes = bytes.substr(0, std::min(bytes.size(), kBacklogPageBytes));
  if (b.page.size() + bytes.size() > kBacklogPageBytes) {
    const std::string speaker = b.speaker;  // the page goes on with the same speaker
    b.committed = false;
    BacklogCommit(st);
    b.speaker = speaker;
  }
  b.page.append(bytes);
  b.committed = false;
}

// Page n of a list kept oldest first: 1 the newest, above the count the oldest.
std::string FromNewest(const std::deque<std::string>& list, int n) {
  if (n < 1 || list.empty()) return std::string();
  const size_t back = std::min(static_cast<size_t>(n), list.size());
  return list[list.size() - back];
}

}  // namespace

void BacklogAppend(EngineState& st, std::string_view bytes) {
  if (Log(st).recording) AddToPage(st, bytes);
}

void BacklogNewLine(EngineState& st) {
  if (Log(st).recording) AddToPage(st, "\n");
}

void BacklogIndent(EngineState& st, int count) {
  if (!Log(st).recording) return;
  std::string text = "\n";
  for (int i = 0; i < std::clamp(count, 0, 1000); ++i) text += kFullWidthSpace;
  AddToPage(st, text);
}

void BacklogSetSpeaker(EngineState& st, std::string_view name) {
  BacklogRecord& b = Log(st);
  b.speaker.assign(name.substr(0, std::min<size_t>(name.size(), 255)));
  b.speakerSet = true;
}

void BacklogCommit(EngineState& st) {
  BacklogRecord& b = Log(st);
  if (!b.recording || b.committed) return;
  b.committed = true;
  if (!b.page.empty()) b.pages.push_back(b.page);
  b.speakers.push_back(b.speaker);
  b.speaker.clear();
  b.page.clear();
  b.speakerSet = false;
  if (static_cast<int>(b.pages.size()) > std::max(b.pageLimit, 0)) {
    b.pages.pop_front();
    if (!b.speakers.empty()) b.speakers.pop_front();
  }
}

void BacklogReset(EngineState& st) {
  BacklogRecord& b = Log(st);
  b.pages.clear();
  b.speakers.clear();
  b.page.clear();
  b.speaker.clear();
  b.speakerSet = false;
  b.committed = false;
  BacklogCommit(st);
}

void SetBacklogRecording(EngineState& st, bool on) { Log(st).recording = on; }
void SetBacklogPageLimit(EngineState& st, int pages) { Log(st).pageLimit = pages; }
int BacklogPageCount(const EngineState& st) { return static_cast<int>(st.text.backlog.pages.size()); }

std::string BacklogPage(const EngineState& st, int n) {
  const BacklogRecord& b = st.text.backlog;
  return n == 0 ? b.page : FromNewest(b.pages, n);
}

std::string BacklogSpeaker(const EngineState& st, int n) {
  const BacklogRecord& b = st.text.backlog;
  return n == 0 ? b.speaker : FromNewest(b.speakers, n);
}

void SetBacklogViewing(EngineState& st, bool on) { Log(st).viewing = on; }
bool BacklogViewing(const EngineState& st) { return st.text.backlog.viewing; }

}  // namespace talemill
