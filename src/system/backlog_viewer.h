#pragma once
// The backlog viewer: the pages the reader has seen, shown again in the text window, older
// ones with the wheel turned away, Page Up, Up or the older-page button, newer ones back; a click
// elsewhere, a right click, Escape or the wheel turned back past the newest page returns.

namespace talemill {

struct EngineState;

// Opens the viewer (a click wait's wheel, the system menu's "lookback", `rlookback`). False when
// there was nothing to show (the slot-refused cue plays) or a reset is pending; true when the
// reader left it.
bool ViewBacklog(EngineState& st);
// Every start: the look the define block may set goes back to its defaults.
void ResetBacklogViewer(EngineState& st);

}  // namespace talemill
