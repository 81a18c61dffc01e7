// The volumes other parts set, the sound's part of a save file, and its restart on load.
#include <algorithm>

#include "core/engine_state.h"
#include "sound/cd.h"
#include "sound/sound.h"
#include "sound/sound_ops.h"

namespace talemill {

// State keeps attenuation, so the volume is clamped and inverted: 80 is stored as 20, and 130 as
// 0. ApplyVoiceAttenuation is handed only the state, so the field is stored first.
void SetVoiceVolume(EngineState& st, int volume) {
  st.sound.voiceAttenuation = 100 - std::clamp(volume, 0, 100);
  ApplyVoiceAttenuation(st);
}

void SetEffectVolume(EngineState& st, int volume) {
  st.sound.seAttenuation = 100 - std::clamp(volume, 0, 100);
  ApplyEffectAttenuation(st);
}

void SetMusicVolume(EngineState& st, int volume) {
  const int a = 100 - std::clamp(volume, 0, 100);
  // Ducking returns to the set value and MusicSetVolume reports it, so it changes together with
  // the applied value, which may sit elsewhere during a duck or fade.
  st.sound.musicSetAttenuation = a;
  st.sound.musicAttenuation = a;
  ApplyMusicAttenuation(st, a);
}

int VoiceVolume(const EngineState& st) { return 100 - st.sound.voiceAttenuation; }
int EffectVolume(const EngineState& st) { return 100 - st.sound.seAttenuation; }
int MusicSetVolume(const EngineState& st) { return 100 - st.sound.musicSetAttenuation; }
bool MusicVolumeLocked(const EngineState& st) { return st.sound.bgmSliderNarrowed; }
bool BgmDownMode(const EngineState& st) { return st.sound.bgmDownMode; }
void SetBgmDownMode(EngineState& st, bool on) { st.sound.bgmDownMode = on; }

SoundSaveRecord SoundForSave(const EngineState& st) {
  const SoundState& s = st.sound;
  SoundSaveRecord r;
  r.midiName = s.midiName;
  r.midiLoop = s.midiLoop;
  r.musicLoop = s.musicLoop;
  r.musicKeptInSaves = s.musicKeptInSaves;
  // An `mv` voice also plays through the music channel and must not come back as background music.
  // The name stays empty then, which RestoreSoundFromSave takes as nothing to start.
  if (s.musicKeptInSaves && !s.musicHoldsVoice) r.musicName = s.musicName;
  r.loopIntroName = s.loopIntroName;
  r.loopLoopName = s.loopLoopName;
  r.waveName = s.waveName;
  r.waveLoop = s.waveLoop;
  r.cdTrack = s.cdTrack;
  r.cdLoop = s.cdLoop ? 1 : 0;
  return r;
}

void RestoreSoundFromSave(EngineState& st, const SoundSaveRecord& rec) {
  StopEverySound(st);
  SoundState& s = st.sound;
  s.musicHoldsVoice = false;
  if (!rec.midiName.empty()) StartMidi(st, rec.midiName, rec.midiLoop);
  if (rec.waveLoop && !rec.waveName.empty()) PlayWave(st, rec.waveName, true, false);
  s.musicKeptInSaves = rec.musicKeptInSaves;
  // The fade-in is zeroed only around StartMusic, so the music returns without one while the
  // script's setting still holds for later music.
  const int fadeIn = s.fadeInMs;
  s.fadeInMs = 0;
  if (!rec.musicName.empty()) StartMusic(st, rec.musicName, rec.musicLoop, false);
  s.fadeInMs = fadeIn;
  if (!rec.loopIntroName.empty()) StartLoopBgm(st, rec.loopIntroName, rec.loopLoopName);
  // Track numbers begin at 1, so neither -1 nor 0 starts anything.
  if (rec.cdTrack > 0) PlayCdTrack(st, rec.cdTrack, rec.cdLoop != 0);
}

}  // namespace talemill
