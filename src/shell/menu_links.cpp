// Links from the menu to other subsystems. Where the other side does not exist yet, the link
// keeps the value in the menu's record, where that subsystem will read it.
#include "shell/menu_links.h"

#include "core/engine_state.h"

namespace talemill {

void SetSkipMode(EngineState& st, bool on) { st.shell.menu.skipMode = on; }
void SetAutoMode(EngineState& st, bool on) { st.shell.menu.autoMode = on; }
bool SkipOrAutoOn(const EngineState& st) { return st.shell.menu.skipMode || st.shell.menu.autoMode; }
bool AutoClickActive(const EngineState& st) { return st.shell.menu.autoClickActive; }

// Without read history every text counts as read.
bool UnreadTextAtReadPos(EngineState&) { return false; }

// The text engine takes st.shell.menu.fontFace at the next soft reset.
void MenuFontChanged(EngineState&) {}
void CdPlaybackTurnedOn(EngineState&) {}
void CdPlaybackTurnedOff(EngineState&) {}

std::string VersionText(const EngineState&) { return "\n"; }
void OpenVariableEditor(EngineState&) {}
void RunSettingsDialog(EngineState&, int) {}

}  // namespace talemill
