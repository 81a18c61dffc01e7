// What the sound subsystem reads of the rest of the engine's state, gathered in one place.
#include "core/engine_state.h"
#include "core/pending_work.h"
#include "platform/platform.h"
#include "sound/sound_ops.h"

namespace talemill {

// Answers the sound code's questions about options, menu, input, shutdown and screen, so its
// callers need not know where each is kept. The functions read the state afresh at each call. Only
// the two click functions change anything: both clear the pending left click.
bool LoadErrorsSilenced(const EngineState& st) { return st.script.options.noLoadError; }

bool ChannelLoadErrorsSilenced(const EngineState& st) {
  return st.script.options.noLoadError || st.script.options.noDv;
}

bool SkipSilencesEffects(const EngineState& st) { return st.text.skipMode && !st.script.options.waveInSkip; }

bool SoundEffectsOff(const EngineState& st) { return !st.shell.menu.soundOn; }

bool FastFades(EngineState& st) {
  if (st.text.skipMode) return true;
  // Without a platform there are no keys to ask, so only skip mode counts.
  return st.platform && (st.platform->KeyHeld(platform::Key::LCtrl) || st.platform->KeyHeld(platform::Key::RCtrl));
}

bool CdFadeOffSet(const EngineState& st) { return st.shell.CdFadeOff; }

bool ShuttingDown(const EngineState& st) { return st.shell.ShutdownInProgress; }

bool MovieMustEnd(const EngineState& st) {
  return IsWorkPending(st, PendingWork::Reset) || st.shell.ShutdownInProgress || st.shell.RestartRequested;
}

// Taking the click also clears it, so one click cannot end two waits.
bool TakeLeftClick(EngineState& st) {
  const bool click = st.input.leftClick;
  st.input.leftClick = false;
  return click;
}

void ClearPendingClick(EngineState& st) { st.input.leftClick = false; }

const Surface* ShownScreen(const EngineState& st) {
  if (st.graphics.surfacesReady) return &st.graphics.screen.surface;
  // Null when neither screen exists; CopyScreenInto tests for that.
  return st.text.standInAttached ? &st.text.standInScreen : nullptr;
}

const OggPlayerPlugin& Tmogg(const EngineState& st) { return st.plugin.oggPlayer; }

}  // namespace talemill
