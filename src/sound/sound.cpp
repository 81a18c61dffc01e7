#include "sound/sound.h"

#include "core/engine_state.h"
#include "platform/platform.h"
#include "script/script_calls.h"
#include "sound/cd.h"
#include "sound/movie.h"
#include "sound/runtime.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

constexpr int kSoundTurnMs = 5;  // the sound thread's period

// The device thread (or the headless sink) asks for samples here.
void RenderForOutput(void* user, int16_t* stereo, int frames) {
  auto* rt = static_cast<SoundRuntime*>(user);
  // Headless, this runs on the script thread: the streams are topped up between pieces, so a long
  // sleep of the virtual clock never runs them dry.
  if (rt->headless) FeedStreams(*rt);
  rt->mixer.Render(stereo, frames);
}

// A voice shortcut statement: 'v' the wave channel, 'd' channel 0, 'm' the music channel.
void PlayVoiceShortcutStatement(EngineState& st, char kind, std::string_view file) {
  const VoiceRoute route = kind == 'd'   ? VoiceRoute::VoiceChannel
                           : kind == 'm' ? VoiceRoute::MusicChannel
                                         : VoiceRoute::WaveChannel;
  PlayVoiceShortcut(st, route, file);
}

// `winexec`: the players a launched program could want to use stop.
void StopForLaunch(EngineState& st) {
  StopMidi(st);
  StopCd(st, false);
  StopWave(st);
}

}  // namespace

void SoundStartUp(EngineState& st, bool headless, const std::string& audioOutFile) {
  st.sound.runtime.reset();
  SoundRuntime& rt = Runtime(st);
  rt.headless = headless;
  platform::AudioOutputConfig cfg;
  cfg.headless = headless;
  cfg.wavFile = audioOutFile;
  rt.output = std::make_unique<platform::AudioOutput>(cfg, RenderForOutput, &rt);
  for (int ch = 0; ch < kBankChannelCount; ++ch) st.sound.channels[static_cast<size_t>(ch)].attenuation = 0;
  if (st.platform) st.platform->SetBackgroundTurn(kSoundTurnMs, [&st] { CheckLoopBgmIntro(st); });
}

void InstallSound(EngineState& st) {
  RegisterSoundCalls(st, PlayVoiceShortcutStatement, StopEverySound);
  RegisterLaunchStop(st, StopForLaunch);
}

void SoundHousekeeping(EngineState& st) {
  SoundRuntime& rt = Runtime(st);
  SyncMixer(st);
  if (!rt.headless) FeedStreams(rt);
  DrainMixerNotices(st);
  ReleaseEndedChannels(st);
  DuckMusic(st);
  CdTick(st);
  MovieTick(st);
}

void SoundShutdown(EngineState& st) {
  if (st.platform) st.platform->SetBackgroundTurn(0, nullptr);
  if (!st.sound.runtime) return;
  StopEverySound(st);
  SyncMixer(st);
  st.sound.runtime.reset();  // closes the output first, then frees the mixer and its sounds
}

void PlayVoiceShortcut(EngineState& st, VoiceRoute route, std::string_view file) {
  switch (route) {
    case VoiceRoute::WaveChannel:
      PlayWave(st, file, false, true);
      break;
    case VoiceRoute::VoiceChannel:
      PlayFileOnChannel(st, 0, file, false, true);
      break;
    case VoiceRoute::MusicChannel:
      st.sound.musicHoldsVoice = true;
      ApplyMusicAttenuation(st, st.sound.voiceAttenuation);
      StartMusic(st, file, false, true);
      break;
  }
}

void PlaySoundCue(EngineState& st, std::string_view name) { PlayFileOnChannel(st, 10, name, false, true); }

void PlaySoundOnChannel(EngineState& st, int ch, std::string_view name) {
  if (!IsBankChannel(ch)) return;
  if (name.empty()) {
    StopChannel(st, ch);
    return;
  }
  PlayFileOnChannel(st, ch, name, false, true);
}

bool IsVoicePlaying(EngineState& st) {
  const SoundState& s = st.sound;
  if (s.channels[0].tmogg) return Tmogg(st).isPlaying && (Tmogg(st).isPlaying(0) & 0xFF) != 0;
  return IsChannelPlaying(st, 0);
}

void CutWaveVoice(EngineState& st) {
  if (st.sound.waveVoice && st.sound.wavePlaying) StopWave(st);
}

void StopEverySound(EngineState& st) {
  SyncMixer(st);
  DrainMixerNotices(st);
  StopMovie(st, "stop");
  StopLoopBgm(st, false);
  const int fade = st.sound.fadeOutMs;
  st.sound.fadeOutMs = 0;
  StopMusic(st);
  st.sound.fadeOutMs = fade;
  StopMidi(st);
  StopCd(st, false);
  st.sound.cdDeviceOpen = false;  // the track files are looked up again on the next play
  StopWave(st);
  for (int ch = 0; ch < kBankChannelCount; ++ch) StopChannel(st, ch);
}

void StopAllSound(EngineState& st, bool withWave) {
  StopMovie(st, "stop");
  StopLoopBgm(st, false);
  StopMidi(st);
  if (withWave) StopWave(st);
  for (int ch = 0; ch < kBankChannelCount; ++ch) {
    const BankChannel& c = st.sound.channels[static_cast<size_t>(ch)];
    if (c.looping) StopChannel(st, ch);
  }
  const int fade = st.sound.fadeOutMs;
  st.sound.fadeOutMs = 0;
  StopMusic(st);
  st.sound.fadeOutMs = fade;
}

}  // namespace talemill
