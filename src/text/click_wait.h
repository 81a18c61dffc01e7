#pragma once
// Click waits and timed waits, and the skip and auto modes they honour.
#include <cstdint>
#include <string>

namespace talemill {

struct EngineState;

// Milliseconds from `since` to `now` on the platform clock. The clock is a 32-bit counter that
// wraps round, so the difference is taken in 32 bits: a wait that spans the wrap ends on time.
inline uint32_t MsBetween(uint64_t since, uint64_t now) { return static_cast<uint32_t>(now - since); }

// Waits for a click, a key, skip or auto mode, autoclick or a reset, showing the wait cursor of
// st.text.cursorKind (0 none) at st.text.cursorX/Y. Callers read WaitAborted afterwards.
void ClickWait(EngineState& st);
// Waits `ms`; when `clickable`, a click, the skip key or skip mode ends it early. A press and
// release of Enter ends it either way.
void TimedWait(EngineState& st, int ms, bool clickable);
// A trap or menu took over during the wait, a reset was asked for, or a game was loaded.
bool WaitAborted(const EngineState& st);

bool SkipKeyHeld(EngineState& st);

// The abort flags as other waits (button waits, choices) use them.
void ClearJumped(EngineState& st);
// A right-click routine took the game elsewhere: the running wait ends.
void NoteWaitJumped(EngineState& st);
bool WaitJumped(const EngineState& st);
bool GameWasLoaded(const EngineState& st);
void ClearGameLoaded(EngineState& st);
// The kind of the last text wait; 2 after a selection opened the backlog or the right-click
// action, so that a right-click routine's `return` does not repeat a text wait.
void SetLastWaitKind(EngineState& st, int kind);

// The modes as the menu bar and the window procedure set them.
void SetTextSkipMode(EngineState& st, bool on);
void SetTextAutoMode(EngineState& st, bool on);
bool TextSkipMode(const EngineState& st);
bool TextAutoMode(const EngineState& st);
bool TextAutoClickActive(const EngineState& st);
bool TextSkipOrAutoOn(const EngineState& st);
// The menu's text settings: the speed (0 slow, 1 normal, 2 fast) and page-at-a-time clicks.
int TextSpeedIndex(const EngineState& st);
void SetTextSpeedIndex(EngineState& st, int index);
bool TextPageAtATime(const EngineState& st);
void SetTextPageAtATime(EngineState& st, bool on);
// `insertmenu textspeed`: the text engine's speed setting then follows the dialog's item.
void MarkTextSpeedItemAdded(EngineState& st);
// For system, once at start-up: the backlog viewer and the right-click action of the waits.
void RegisterBacklogViewer(EngineState& st, bool (*view)(EngineState&));
void RegisterRightClickAction(EngineState& st, bool (*action)(EngineState&));
// What stops save points until `saveon`; the textgosub and pretextgosub routines and `csel`
// run it.
void RegisterSavePointStop(EngineState& st, void (*stop)(EngineState&));
void RunSavePointStop(EngineState& st);
// For the waits (text's and input's): run them; false when none is registered.
bool ViewBacklogFromWait(EngineState& st);
bool RunRightClickAction(EngineState& st);
// The settings kept in the environment file: the auto mode's wait and the face of the text.
void SetTextAutoModeTime(EngineState& st, int ms);
void SetTextFace(EngineState& st, const std::string& face);

}  // namespace talemill
