// The files kept between runs, as the shell sees them: the environment file holds the settings
// chosen in the menu bar, and one routine writes every persistent file (at close, at a restart,
// and once in every wait that lasts a second).
#include <string>

#include "core/engine_state.h"
#include "shell/menu.h"
#include "shell/menu_links.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "system/engine_files.h"
#include "system/memory_formats.h"
#include "system/read_history.h"
#include "system/remembered_files.h"
#include "text/click_wait.h"
#include "text/glyph.h"

namespace talemill {

namespace {

constexpr std::string_view kEnvironmentFile = "envdata";
constexpr const char* kDefaultFaceName = "ＭＳ ゴシック";

EnvSettings CurrentEnvironment(const EngineState& st) {
  const MenuState& menu = st.shell.menu;
  EnvSettings e;
  e.fullScreen = menu.fullScreen;
  e.soundOn = menu.soundOn;
  e.textSpeed = TextSpeedIndex(st);
  e.pageAtATime = TextPageAtATime(st);
  e.fontFace = st.text.nextPageFace;
  e.cdOn = menu.cdOn;
  e.cdDrive = menu.cdDrive;
  e.voiceAttenuation = 100 - VoiceVolume(st);
  e.seAttenuation = 100 - EffectVolume(st);
  e.musicAttenuation = 100 - MusicSetVolume(st);
  e.readSkipOn = ReadSkipOn(st);
  e.bgmDownMode = BgmDownMode(st);
  e.saveFolder = SaveFolder(st);
  e.autoModeTime = st.text.autoModeTime;
  return e;
}

// The font item whose face is `face`: the default item for the default face, else its place in
// the installed-font list; nothing when the list does not hold it.
int FontCommandFor(const EngineState& st, const std::string& face) {
  if (face == kDefaultFaceName) return kCmdFontDefault;
  const std::vector<std::string>& faces = st.shell.menu.fontFaces;
  for (size_t i = 0; i < faces.size(); ++i) {
    if (faces[i] == face) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void WritePersistentFiles(EngineState& st) {
  SaveReadHistory(st);
  SaveGlobalVariables(st);
  if (st.system.memory.environmentRead) WriteEngineFile(st, kEnvironmentFile, false, EncodeEnv(CurrentEnvironment(st)));
  SaveNameLogs(st);
}

void ApplyEnvironment(EngineState& st) {
  st.system.memory.environmentRead = true;
  std::string bytes;
  if (!ReadEngineFile(st, kEnvironmentFile, false, bytes)) return;
  const EnvSettings e = DecodeEnv(bytes);
  // Values that are not menu items take effect at once.
  st.shell.menu.cdDrive = e.cdDrive;
  SetVoiceVolume(st, 100 - e.voiceAttenuation);
  SetEffectVolume(st, 100 - e.seAttenuation);
  SetMusicVolume(st, 100 - e.musicAttenuation);
  SetBgmDownMode(st, e.bgmDownMode != 0);
  SetSaveFolder(st, e.saveFolder);
  if (e.autoModeTime != 0) SetTextAutoModeTime(st, e.autoModeTime == kEnvAutoModeZero ? 0 : e.autoModeTime);
  // A face this machine cannot find (the file came from elsewhere) would draw no text at all.
  const bool faceFound = !e.fontFace.empty() && FaceIdFor(st, e.fontFace) >= 0;
  if (faceFound) SetTextFace(st, e.fontFace);
  // The menu's own commands bring the bar and the settings behind it into line.
  if (e.fullScreen) RunMenuCommand(st, kCmdFullScreen);
  if (!e.soundOn) RunMenuCommand(st, kCmdSoundOff);
  RunMenuCommand(st, kCmdTextSlow + e.textSpeed);
  if (!e.cdOn) RunMenuCommand(st, kCmdCdOff);
  if (!e.readSkipOn) RunMenuCommand(st, kCmdReadSkipOff);
  if (e.pageAtATime) RunMenuCommand(st, kCmdClickPage);
  if (faceFound) {
    if (const int font = FontCommandFor(st, e.fontFace); font != -1) RunMenuCommand(st, font);
  }
}

}  // namespace talemill
