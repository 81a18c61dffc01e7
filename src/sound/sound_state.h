#pragma once
// The sound subsystem's record of EngineState: what the script has asked of the channels, the
// music, the MIDI player and the wave channel, the volumes, and the cues. The mixer and the
// output that carry it out live in `runtime` (an opaque object, see runtime.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

struct EngineState;

struct SoundRuntime;
struct SoundRuntimeDeleter {
  void operator()(SoundRuntime* r) const;
};

// The ogg player plug-in's music channel (0-51 mirror the bank).
constexpr int kTmoggMusicChannel = 99;
// The CD volume's range (`setcdvol`, `getcdvol`): 0 silent ... 65535 full.
constexpr int kCdVolumeMax = 65535;

// One channel of the bank. Attenuation is 100 - volume (0 full, 100 silent).
struct BankChannel {
  int attenuation = 0;
  bool loaded = false;
  bool looping = false;
  bool playing = false;
  bool ended = false;  // the sound has played to its end (the "stop event")
  bool tmogg = false;  // the plug-in holds this channel's sound
  uint32_t serial = 0;
  std::string file;  // the name the script gave, for the transcript
};

enum class LoopBgmPhase : uint8_t { Idle, Intro, Loop };

// The movie that plays (`mpegplay`, `movie`, `avi`); see movie.h.
struct MovieState {
  bool playing = false;
  bool click = false;  // a click ends it
  bool loop = false;   // it starts again at its end
  bool async = false;  // the script goes on while it plays
  int x = 0, y = 0, width = 0, height = 0;  // where on the screen its frames go
  std::string file;      // the name the script gave, for the transcript
  std::string tempPath;  // taken out of an archive into this file; removed when it stops
  uint64_t passStartMs = 0;  // the clock when the current pass began
  int64_t lastFrameMs = -1;  // the time of the last frame shown in this pass
  bool passShowedSomething = false;
};

struct SoundState {
  std::array<BankChannel, 52> channels{};
  int voiceAttenuation = 0;
  int seAttenuation = 0;

  // Music (the stream player, or the plug-in's channel 99).
  std::string musicName;
  bool musicLoop = false;
  bool musicKeptInSaves = false;
  bool musicHoldsVoice = false;  // an `mv` voice plays through the music channel
  bool musicPlaying = false;     // the mixer's music player holds the current music
  bool tmoggMusicPlaying = false;
  uint32_t musicSerial = 0;
  int musicAttenuation = 0;     // applied now (moves during fades and ducking)
  int musicSetAttenuation = 0;  // last set by the script; what ducking returns to
  int fadeInMs = 0;
  int fadeOutMs = 0;
  bool fading = false;
  bool bgmDownMode = false;
  uint64_t lastDuckMs = 0;
  bool bgmSliderNarrowed = false;  // `delbgmvol`

  // The two-part music pair on channels 50 (intro) and 51 (loop).
  std::string loopIntroName;
  std::string loopLoopName;
  LoopBgmPhase loopBgmPhase = LoopBgmPhase::Idle;
  bool loopBgmFading = false;  // the pair's fade-out holds the sound lock: no switch meanwhile

  // MIDI.
  std::string midiName;
  bool midiLoop = false;
  bool midiPlaying = false;
  uint32_t midiSerial = 0;

  // The wave channel (`wave`, `v` voices).
  std::string waveName;
  bool waveLoop = false;
  bool waveVoice = false;  // plays a `v` voice: a click cuts it
  bool wavePlaying = false;
  uint32_t waveSerial = 0;

  // CD music: track N is the file "cd/trackNN.*" of the game folder.
  bool cdAudioOn = true;  // the menu bar's switch; off, every CD operation does nothing
  bool cdDeviceOpen = false;  // the track files have been looked up
  std::vector<std::string> cdTrackFiles;  // host paths by track number (index 0 unused)
  int cdTrackCount = 0;  // the highest track number with a file
  int cdTrack = -1;      // the current track; -1 when no CD music
  bool cdLoop = false;
  bool cdPlaying = false;
  std::string cdFile;  // the sounding track's name, for the transcript
  int cdRestartCounter = 0;  // ticks spent waiting to restart a looping track
  int cdFadeOutMs = 1000;
  int cdVolume = kCdVolumeMax;  // our own gain on the CD player, in the script's raw units
  int cdRestoreVolume = -1;     // -1: none remembered
  uint32_t cdSerial = 0;

  MovieState movie;

  std::vector<std::string> soundPlugins;  // "dll|ext", lower case
  // Has the expansion plug-in `dll` turn the file `source` into `output` (host paths); false
  // when it cannot. Registered by the plug-in host (RegisterSoundExpander, sound.h).
  bool (*expandThroughPlugin)(EngineState&, std::string_view dll, const std::string& source,
                              const std::string& output) = nullptr;
  std::array<std::string, 2> clickVoice;
  std::array<std::string, 3> selectVoice;
  std::array<std::string, 7> menuSelectVoice;
  std::string lookbackVoice;

  std::unique_ptr<SoundRuntime, SoundRuntimeDeleter> runtime;
};

}  // namespace talemill
