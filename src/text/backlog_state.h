#pragma once
// The backlog's record (part of TextState): the pages the reader has seen, as they were typed,
// and the page being typed now. Plain data.
#include <cstddef>
#include <deque>
#include <string>

namespace talemill {

// The page being typed holds at most this many bytes; a longer page is committed early and goes
// on as a new one.
constexpr size_t kBacklogPageBytes = 4999;

struct BacklogRecord {
  std::deque<std::string> pages;     // committed page texts, oldest first
  std::deque<std::string> speakers;  // one speaker name per commit (often empty)
  std::string page;                  // the current page as typed so far
  std::string speaker;               // speaker of the current page
  bool speakerSet = false;
  bool committed = false;  // the current page was committed; the next character clears it
  bool recording = true;   // `lookbackon` / `lookbackoff`
  int pageLimit = 16;      // `maxkaisoupage`
  bool viewing = false;    // the viewer is open: the window shows its page, not the text layer
};

}  // namespace talemill
