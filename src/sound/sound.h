#pragma once
// What the sound subsystem offers the rest of the engine. Channel numbers: 0 voice, 1-49 sound
// effects, 50-51 the music pair; numbers outside 0-51 are ignored everywhere.
#include <cstdint>
#include <string>
#include <string_view>

#include "sound/sound_state.h"

namespace talemill {

struct EngineState;

// --- Life cycle (the shell) ------------------------------------------------------------------

// Start-up: builds the mixer and opens the output. Headless runs mix on the virtual clock into a
// null sink and keep what they mixed in `audioOutFile` when it is not empty. A window run uses
// the desktop's audio device, or SDL's dummy driver (with a warning) when there is none.
void SoundStartUp(EngineState& st, bool headless, const std::string& audioOutFile);
// For the shell at start-up: script's sound calls (voice shortcuts, stop all sound).
void InstallSound(EngineState& st);
// For the plug-in host, once at start-up: the sound expansion plug-ins' call (`soundpressplgin`).
void RegisterSoundExpander(EngineState& st, bool (*expand)(EngineState&, std::string_view dll,
                                                           const std::string& source, const std::string& output));
// Every 30 ms timer tick: mixes up to the clock (headless), feeds the music and MIDI streams,
// notes the sounds that ended, frees finished one-shot channels and moves the music while a
// voice plays (bgmdownmode).
void SoundHousekeeping(EngineState& st);
// The optional ogg player plug-in (bound by the shell, st.plugin.oggPlayer) takes every file it
// can open, on the same channel numbers and 99 for the music.
// Shutdown: stops every sound, closes the output (finishing the --audio-out file).
void SoundShutdown(EngineState& st);

// --- Voices and cues (the dispatcher, text, input and system menus) -------------------------

enum class VoiceRoute {
  WaveChannel,   // `v…`: "voice\NAME.wav" once on the wave channel; a click may cut it
  VoiceChannel,  // `dv…`: "voice\NAME.wav" once on channel 0
  MusicChannel,  // `mv…`: "voice\NAME.mp3" once as music, at the voice volume
};
// A voice shortcut's file ("voice\NAME.wav", or ".mp3" for the music channel).
void PlayVoiceShortcut(EngineState& st, VoiceRoute route, std::string_view file);
// A menu, selection or click cue on channel 10 (an empty name is silent).
void PlaySoundCue(EngineState& st, std::string_view name);
// A sound file played once on bank channel `ch` (the buttons' descriptors); an empty name stops
// the channel. Channels outside 0-51 are ignored.
void PlaySoundOnChannel(EngineState& st, int ch, std::string_view name);
// Whether the voice on channel 0 still plays (auto mode and button waits wait for it).
bool IsVoicePlaying(EngineState& st);
// A click during a click wait: stops the wave channel when it plays a `v` voice.
void CutWaveVoice(EngineState& st);

// --- Whole-engine stops (load, reset, system menu) ------------------------------------------

// Stops the music pair, MIDI, the music, every looping channel and optionally the wave channel;
// one-shot effects play to their end. No fades.
void StopAllSound(EngineState& st, bool withWave);
// Stops every sound at once, one-shots included (`definereset`, shutdown).
void StopEverySound(EngineState& st);

// --- Volumes (the volume dialog, the environment file) ---------------------------------------

// 0 silent ... 100 full (clamped); each applies at once, as `voicevol`, `sevol` and `bgmvol` do.
void SetVoiceVolume(EngineState& st, int volume);
void SetEffectVolume(EngineState& st, int volume);
void SetMusicVolume(EngineState& st, int volume);
// The volumes as last set (the music's set volume, not where ducking or a fade has it now).
int VoiceVolume(const EngineState& st);
int EffectVolume(const EngineState& st);
int MusicSetVolume(const EngineState& st);
// `delbgmvol`: the volume dialog may not change the music.
bool MusicVolumeLocked(const EngineState& st);
// `bgmdownmode`: the music is lowered while a voice plays.
bool BgmDownMode(const EngineState& st);
void SetBgmDownMode(EngineState& st, bool on);

// --- Saves ---------------------------------------------------------------------------------

// What a save file keeps of the sound.
struct SoundSaveRecord {
  std::string midiName;
  bool midiLoop = false;
  bool musicLoop = false;
  bool musicKeptInSaves = false;
  std::string musicName;  // empty when the music is not kept (`mp3`) or is an `mv` voice
  std::string loopIntroName, loopLoopName;
  std::string waveName;  // the wave channel's name; restarted only when it loops
  bool waveLoop = false;
  int32_t cdTrack = -1;  // the CD track asked for; -1 none
  int32_t cdLoop = 0;
};
SoundSaveRecord SoundForSave(const EngineState& st);
// Loading a save: every sound stops without fades, then MIDI, a looping wave channel, the music,
// the music pair and the CD track start again, in that order.
void RestoreSoundFromSave(EngineState& st, const SoundSaveRecord& rec);

}  // namespace talemill
