#pragma once
// Where the menu and the window procedure reach into other subsystems: the text engine's skip
// and auto modes and read history, the sound subsystem's CD playback, the script's version
// texts, the built-in dialogs. Kept in one place so each link is easy to find and follow.
#include <string>

namespace talemill {

struct EngineState;

void SetSkipMode(EngineState& st, bool on);
void SetAutoMode(EngineState& st, bool on);
bool SkipOrAutoOn(const EngineState& st);
bool AutoClickActive(const EngineState& st);
int TextSpeedIndex(const EngineState& st);  // 0 slow, 1 normal, 2 fast
void SetTextSpeedIndex(EngineState& st, int index);
bool PageAtATime(const EngineState& st);
void SetPageAtATime(EngineState& st, bool on);
// `insertmenu textspeed`: the text engine's speed setting then follows the dialog's item.
void MarkTextSpeedItemAdded(EngineState& st);

void MenuFontChanged(EngineState& st);
void CdPlaybackTurnedOn(EngineState& st);
void CdPlaybackTurnedOff(EngineState& st);

// The two version texts joined by a newline.
std::string VersionText(const EngineState& st);
void OpenVariableEditor(EngineState& st);
// The CD drive, volume, text speed and auto speed dialogs.
void RunSettingsDialog(EngineState& st, int command);

}  // namespace talemill
