#pragma once
// The sound subsystem's own operations, shared by its commands and its housekeeping.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;
struct OggPlayerPlugin;
struct Surface;

// --- Bank channels 0-51 (channels.cpp) ---------------------------------------------------
inline bool IsBankChannel(int ch) { return ch >= 0 && ch < 52; }
// The volume a channel takes when it starts: voice for 0, effects for 1-49, its own for 50-51.
int StartAttenuation(const EngineState& st, int ch);
void StopChannel(EngineState& st, int ch);  // plug-in or bank; safe on an empty channel
// Decodes into the channel (stopping what it held); false leaves it empty.
bool LoadChannel(EngineState& st, int ch, std::string_view name, std::string bytes);
void PlayChannel(EngineState& st, int ch, bool loop);
void SetChannelAttenuation(EngineState& st, int ch, int attenuation);
// Not marked playing or looping: false. Ended: the channel is released and the answer is false.
bool IsChannelPlaying(EngineState& st, int ch);
// `dwave`, `dwaveloop`, `dwaveload`: stop, find the file, load, play unless `play` is false.
void PlayFileOnChannel(EngineState& st, int ch, std::string_view name, bool loop, bool play);
// `dwaveplay`, `dwaveplayloop`.
void PlayLoadedChannel(EngineState& st, int ch, bool loop);
// `chvol`: -1 stops; other values are clamped to 0-100.
void SetChannelVolumeNow(EngineState& st, int ch, int volume);
void ApplyVoiceAttenuation(EngineState& st);
void ApplyEffectAttenuation(EngineState& st);
void ReleaseEndedChannels(EngineState& st);

// --- The wave channel (channels.cpp) --------------------------------------------------------
void StopWave(EngineState& st);
void PlayWave(EngineState& st, std::string_view name, bool loop, bool voice);

// --- Music, the music pair and MIDI (music.cpp, midi.cpp) -----------------------------------
void StartMusic(EngineState& st, std::string_view name, bool loop, bool asVoice);
void StopMusic(EngineState& st);
void ApplyMusicAttenuation(EngineState& st, int attenuation);
void StartLoopBgm(EngineState& st, std::string_view intro, std::string_view loopPart);
void StopLoopBgm(EngineState& st, bool withFade);
// The intro on channel 50 has played out; the mixer has already started the loop part.
void LoopBgmIntroEnded(EngineState& st);
// The sound thread's turn (every 5 ms): the pair moves on to its loop part once the intro ended.
void CheckLoopBgmIntro(EngineState& st);
void StartMidi(EngineState& st, std::string_view name, bool loop);
void StopMidi(EngineState& st);
void DuckMusic(EngineState& st);

// --- Files (resource.cpp) -------------------------------------------------------------------
// What an expansion plug-in is asked to write: a wave file, or for the MIDI player a MIDI file
// (the temporary file's name says which).
enum class ExpandedSound { Wave, Midi };
// The bytes of a sound resource: the file in the game folder, else the archives; a name whose
// extension has an expansion plug-in is what that plug-in wrote.
bool ReadSoundResource(EngineState& st, std::string_view name, std::string& bytes,
                       ExpandedSound kind = ExpandedSound::Wave);
// Where the ogg player plug-in finds a sound: a loose file (offset and length 0), or a stored
// entry inside an archive file.
struct PluginSoundSource {
  std::string path;
  int32_t offset = 0;
  int32_t length = 0;
};
std::optional<PluginSoundSource> FindPluginSoundSource(EngineState& st, std::string_view name);
// A missing file: the "ロードエラー" box unless `silenced`; returns only when silenced.
void MissingSoundFile(EngineState& st, std::string_view name, bool silenced);

// --- The transcript (events.cpp) ------------------------------------------------------------
// `label`: "0" ... "51", "music", "midi", "wave" or "cd".
void LogSoundStart(EngineState& st, std::string_view label, std::string_view file, int attenuation, bool loop);
void LogSoundStop(EngineState& st, std::string_view label, std::string_view file, std::string_view reason);
std::string ChannelLabel(int ch);

// --- What other subsystems decide (env.cpp) -------------------------------------------------
bool LoadErrorsSilenced(const EngineState& st);       // `noloaderror`
bool ChannelLoadErrorsSilenced(const EngineState& st);  // `noloaderror` or `nodv`
bool SkipSilencesEffects(const EngineState& st);      // skip mode without `mode_wave_demo`
bool SoundEffectsOff(const EngineState& st);          // the menu bar's switch
bool FastFades(EngineState& st);                      // skip mode or the skip key held
bool ShuttingDown(const EngineState& st);
bool CdFadeOffSet(const EngineState& st);             // config.txt "cdfadeoff"
// A reset from the menu bar is pending, or the run is ending: a movie's wait ends at once.
bool MovieMustEnd(const EngineState& st);
// A left click has arrived since the last look (the flag is cleared).
bool TakeLeftClick(EngineState& st);
void ClearPendingClick(EngineState& st);
// The screen picture the window shows when no movie covers it (nullptr before there is one).
const Surface* ShownScreen(const EngineState& st);
// The ogg player plug-in as the shell bound it (InUse() false when the game has none).
const OggPlayerPlugin& Tmogg(const EngineState& st);

}  // namespace talemill
