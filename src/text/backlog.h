#pragma once
// The backlog recorder: the text engine feeds it as it types (characters, line feeds, indents,
// the speaker of a tag line) and commits a page at every page end. Page text is Shift-JIS bytes
// with a line feed at every new line and a full-width space per indent step; ruby groups keep
// the script's form "(base/reading)".
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

void BacklogAppend(EngineState& st, std::string_view bytes);
void BacklogNewLine(EngineState& st);
void BacklogIndent(EngineState& st, int count);
void BacklogSetSpeaker(EngineState& st, std::string_view name);
// The page end: the page (when not empty) and its speaker go to the lists, the oldest pages
// going once there are more than the page limit.
void BacklogCommit(EngineState& st);
// Both lists and the current page cleared, then one commit (`lookbackflush`, `setwindow`, the
// soft reset).
void BacklogReset(EngineState& st);

void SetBacklogRecording(EngineState& st, bool on);
void SetBacklogPageLimit(EngineState& st, int pages);
int BacklogPageCount(const EngineState& st);
// Page n: 0 the current page, 1 the newest committed one, above the count the oldest, negative
// none (empty).
std::string BacklogPage(const EngineState& st, int n);
// The speaker stored with page n (0: the current speaker), counted the same way in its own list.
std::string BacklogSpeaker(const EngineState& st, int n);

// The viewer's mark: while set, the text window is drawn without the page's text.
void SetBacklogViewing(EngineState& st, bool on);
bool BacklogViewing(const EngineState& st);

}  // namespace talemill
