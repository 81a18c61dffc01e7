// Links from the menu to other subsystems. Where the other side offers no function, the link
// sets the field of its record that it reads (or, for settings it has no field for yet, the
// menu's own record keeps the value where it will read it).
#include "shell/menu_links.h"

#include "core/engine_state.h"

namespace talemill {

// The click-wait modes and the text speed are the text engine's; the window procedure and the
// menu set them, the click waits read them.
void SetSkipMode(EngineState& st, bool on) { st.text.skipMode = on; }
void SetAutoMode(EngineState& st, bool on) { st.text.autoMode = on; }
bool SkipOrAutoOn(const EngineState& st) { return st.text.skipMode || st.text.autoMode; }
bool AutoClickActive(const EngineState& st) { return st.text.autoClick; }
int TextSpeedIndex(const EngineState& st) { return st.text.speedMenuIndex; }
void SetTextSpeedIndex(EngineState& st, int index) { st.text.speedMenuIndex = index; }
bool PageAtATime(const EngineState& st) { return st.text.pageAtATime; }
void SetPageAtATime(EngineState& st, bool on) { st.text.pageAtATime = on; }
void MarkTextSpeedItemAdded(EngineState& st) { st.text.speedMenuAdded = true; }

// The text engine takes st.shell.menu.fontFace at the next soft reset.
void MenuFontChanged(EngineState&) {}
void CdPlaybackTurnedOn(EngineState&) {}
void CdPlaybackTurnedOff(EngineState&) {}

std::string VersionText(const EngineState& st) { return st.script.versionText + "\n" + st.script.creditText; }
void OpenVariableEditor(EngineState&) {}
void RunSettingsDialog(EngineState&, int) {}

}  // namespace talemill
