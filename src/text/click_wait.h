#pragma once
// Click waits and timed waits, and the skip and auto modes they honour.

namespace talemill {

struct EngineState;

// Waits for a click, a key, skip or auto mode, autoclick or a reset, showing the wait cursor of
// st.text.cursorKind (0 none) at st.text.cursorX/Y. Callers read WaitAborted afterwards.
void ClickWait(EngineState& st);
// Waits `ms`; when `clickable`, a click, the skip key or skip mode ends it early. A press and
// release of Enter ends it either way.
void TimedWait(EngineState& st, int ms, bool clickable);
// A trap or menu took over during the wait, a reset was asked for, or a game was loaded.
bool WaitAborted(const EngineState& st);

bool SkipKeyHeld(EngineState& st);

// The modes as the menu bar and the window procedure set them.
void SetTextSkipMode(EngineState& st, bool on);
void SetTextAutoMode(EngineState& st, bool on);
bool TextSkipMode(const EngineState& st);
bool TextAutoMode(const EngineState& st);
bool TextAutoClickActive(const EngineState& st);

}  // namespace talemill
