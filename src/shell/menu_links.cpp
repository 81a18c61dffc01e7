// Links from the menu to what other subsystems do not offer yet (the menu's own record keeps
// the value where they will read it). The text engine's modes and speeds are its own functions
// (text/click_wait.h).
#include "shell/menu_links.h"

#include "core/engine_state.h"
#include "sound/cd.h"

namespace talemill {

// The text engine takes st.shell.menu.fontFace at the next soft reset.
void MenuFontChanged(EngineState&) {}
void CdPlaybackTurnedOn(EngineState& st) { SetCdAudioOn(st, true); }
void CdPlaybackTurnedOff(EngineState& st) { SetCdAudioOn(st, false); }

std::string VersionText(const EngineState& st) { return st.script.versionText + "\n" + st.script.creditText; }

}  // namespace talemill
