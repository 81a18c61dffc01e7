#pragma once
// Where the menu reaches into what other subsystems do not offer yet: the sound subsystem's CD
// playback, the script's version texts, the built-in dialogs. Kept in one place so each link is
// easy to find and follow.
#include <string>

namespace talemill {

struct EngineState;

void MenuFontChanged(EngineState& st);
void CdPlaybackTurnedOn(EngineState& st);
void CdPlaybackTurnedOff(EngineState& st);

// The two version texts joined by a newline.
std::string VersionText(const EngineState& st);

}  // namespace talemill
