// The settings dialogs of the menu bar: volume, text speed, auto-mode speed and CD drive. They
// act on the stored settings at once; nothing is restored when they close.
#include <algorithm>

#include "core/engine_state.h"
#include "platform/platform.h"
#include "shell/dialogs.h"
#include "shell/menu.h"
#include "sound/sound.h"

namespace talemill {

namespace {

constexpr int kFullAttenuation = 100;  // a slider's position is the attenuation: 0 at the top is full volume

// Voice, sound effects, music: the sliders' positions are the three attenuations.
void ApplyVolumes(EngineState& st, const std::vector<int>& at, bool musicToo) {
  SetVoiceVolume(st, kFullAttenuation - at[0]);
  SetEffectVolume(st, kFullAttenuation - at[1]);
  if (musicToo) SetMusicVolume(st, kFullAttenuation - at[2]);
}

void VolumeDialog(EngineState& st) {
  platform::SliderDialogRequest request;
  request.captionSjis = "ボリュームの設定";
  const bool musicFree = !MusicVolumeLocked(st);  // `delbgmvol` takes the music slider away
  request.sliders = {
      {"ボイス", 0, 100, kFullAttenuation - VoiceVolume(st), true, true},
      {"効果音", 0, 100, kFullAttenuation - EffectVolume(st), true, true},
      {"ＢＧＭ", 0, 100, kFullAttenuation - MusicSetVolume(st), musicFree, true},
  };
  const std::vector<int> last =
      st.platform->RunSliderDialog(request, [&st, musicFree](const std::vector<int>& at) { ApplyVolumes(st, at, musicFree); });
  ApplyVolumes(st, last, musicFree);
}

// The text engine's speed settings are its own record's; the dialog sets them as the menu's
// links do (menu_links.cpp).
void TextSpeedDialog(EngineState& st) {
  TextState& t = st.text;
  const int low = std::min(t.speedDialogMin, t.speedDialogMax), high = std::max(t.speedDialogMin, t.speedDialogMax);
  t.window.speed = std::clamp(t.window.speed, low, high);
  auto store = [&t](const std::vector<int>& at) {
    t.window.speed = at[0];
    t.speedTable[0] = at[0];
  };
  platform::SliderDialogRequest request;
  request.captionSjis = "文字表示設定";
  request.titleSjis = "表示速度";
  request.lowEndSjis = "速い";
  request.highEndSjis = "遅い";
  request.sliders = {{"", t.speedDialogMin, t.speedDialogMax, t.window.speed, true, false}};
  store(st.platform->RunSliderDialog(request, store));
}

void AutoSpeedDialog(EngineState& st) {
  TextState& t = st.text;
  const int low = std::min(t.autoModeDialogMin, t.autoModeDialogMax);
  const int high = std::max(t.autoModeDialogMin, t.autoModeDialogMax);
  t.autoModeTime = std::clamp(t.autoModeTime, low, high);
  platform::SliderDialogRequest request;
  request.captionSjis = "オートモード速度設定";
  request.titleSjis = "オートモード速度";
  request.lowEndSjis = "速い";
  request.highEndSjis = "遅い";
  request.sliders = {{"", t.autoModeDialogMin, t.autoModeDialogMax, t.autoModeTime, true, false}};
  // Movements alone store nothing; closing stores the position.
  t.autoModeTime = st.platform->RunSliderDialog(request, [](const std::vector<int>&) {})[0];
}

void CdDriveDialog(EngineState& st) {
  platform::ListDialogRequest request;
  request.captionSjis = "ＣＤドライブ選択";
  request.okSjis = "OK";
  request.cancelSjis = "ｷｬﾝｾﾙ";
  request.itemsSjis = {"デフォルト"};
  for (const std::string& drive : platform::CdDriveNames()) request.itemsSjis.push_back(drive);
  const std::string& stored = st.shell.menu.cdDrive;
  const auto it = std::find(request.itemsSjis.begin() + 1, request.itemsSjis.end(), stored);
  request.selected = it == request.itemsSjis.end() ? 0 : static_cast<int>(it - request.itemsSjis.begin());
  const int chosen = st.platform->RunListDialog(request);
  if (chosen < 0) return;
  st.shell.menu.cdDrive = chosen == 0 ? std::string() : request.itemsSjis[static_cast<size_t>(chosen)];
  // The CD is stopped and closed here, and a track that was playing plays again from the new
  // drive, once CD audio exists.
}

}  // namespace

void RunSettingsDialog(EngineState& st, int command) {
  switch (command) {
    case kCmdVolume: VolumeDialog(st); break;
    case kCmdTextSpeedDialog: TextSpeedDialog(st); break;
    case kCmdAutoSpeedDialog: AutoSpeedDialog(st); break;
    case kCmdCdDrive: CdDriveDialog(st); break;
    default: break;
  }
}

int RunSaveLoadDialog(EngineState& st, bool save, const std::vector<std::string>& entries) {
  if (!st.platform) return -1;
  platform::ListDialogRequest request;
  request.captionSjis = save ? "セーブメニュー" : "ロードメニュー";
  request.okSjis = save ? "セーブ" : "ロード";
  request.cancelSjis = "ｷｬﾝｾﾙ";
  request.itemsSjis = entries;
  return st.platform->RunListDialog(request);
}

}  // namespace talemill
