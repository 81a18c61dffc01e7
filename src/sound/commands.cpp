// The script commands of the sound subsystem.
#include "sound/commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/readers.h"
#include "script/variables.h"
#include "sound/cd.h"
#include "sound/runtime.h"
#include "sound/sound.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

// Flags carried in CommandDef::arg.
constexpr int kLoop = 1;
// Left out for dwaveload, which hands its file to PlayFileOnChannel with the last argument false;
// dwaveplay or dwaveplayloop can then start the loaded channel.
constexpr int kPlay = 2;
constexpr int kKeep = 4;  // music kept in saves

struct ChannelAndName {
  int channel;
  std::string name;
};

// The readers consume the script as they go, so the three calls must stay in the order in which
// the arguments are written: channel, comma, name.
ChannelAndName ReadChannelAndName(EngineState& st) {
  ChannelAndName r;
  r.channel = ReadNumber(st);
  ReadComma(st);
  r.name = ReadString(st);
  return r;
}

// A volume 0-100 from the script, as an attenuation.
int ReadVolumeAttenuation(EngineState& st) {
  const int v = ReadNumber(st);
  // Both ends are valid: 100 gives attenuation 0, 80 gives 20 and 0 gives 100. Anything outside is
  // reported as a script error.
  if (v < 0 || v > 100) FatalError(st, "エラー", "ボリュームは０～１００です。");
  return 100 - v;
}

// The caller works out the value before the variable reference is read. The message names the
// calling command, so each getter passes its own.
void StoreGetter(EngineState& st, const char* message, int value) {
  const int var = ReadNumVarRef(st, message, "構文エラー");
  SetNumVar(st, var, value);
}

// --- Channels -------------------------------------------------------------------------------

void CmdDwave(EngineState& st, const CommandDef& cmd) {
  const ChannelAndName a = ReadChannelAndName(st);
  // Checked only after both arguments are read, so a channel outside the bank plays nothing but
  // still leaves the script reader past the whole command.
  if (!IsBankChannel(a.channel)) return;
  // Only dwaveloop clears this flag; dwave and dwaveload leave it as it was.
  if (cmd.arg & kLoop) st.sound.waveVoice = false;
  PlayFileOnChannel(st, a.channel, a.name, (cmd.arg & kLoop) != 0, (cmd.arg & kPlay) != 0);
}

// Takes no file name: it starts what the channel already holds, and whether it loops is decided
// here rather than at loading.
void CmdDwavePlay(EngineState& st, const CommandDef& cmd) {
  const int ch = ReadNumber(st);
  if (IsBankChannel(ch)) PlayLoadedChannel(st, ch, (cmd.arg & kLoop) != 0);
}

void CmdDwaveStop(EngineState& st, const CommandDef&) {
  const int ch = ReadNumber(st);
  if (IsBankChannel(ch)) StopChannel(st, ch);
}

// The volume is passed on as the script wrote it, not as an attenuation.
void CmdChvol(EngineState& st, const CommandDef&) {
  const int ch = ReadNumber(st);
  ReadComma(st);
  const int volume = ReadNumber(st);
  if (IsBankChannel(ch)) SetChannelVolumeNow(st, ch, volume);
}

void CmdWave(EngineState& st, const CommandDef& cmd) {
  const std::string name = ReadString(st);
  PlayWave(st, name, (cmd.arg & kLoop) != 0, false);
}

void CmdWaveStop(EngineState& st, const CommandDef&) { StopWave(st); }

// ReadVolumeAttenuation is used for its range check; subtracting from 100 again restores the
// script's number (80 becomes 20, then 80), which is what the setter is given.
void CmdVoiceVol(EngineState& st, const CommandDef&) { SetVoiceVolume(st, 100 - ReadVolumeAttenuation(st)); }
void CmdSeVol(EngineState& st, const CommandDef&) { SetEffectVolume(st, 100 - ReadVolumeAttenuation(st)); }

// The state holds an attenuation, so it is turned back into a script volume: a stored 20 is
// reported as 80.
void CmdGetVoiceVol(EngineState& st, const CommandDef&) {
  StoreGetter(st, "getvoicevolの第一引数は数字変数です。", 100 - st.sound.voiceAttenuation);
}

void CmdGetSeVol(EngineState& st, const CommandDef&) {
  StoreGetter(st, "getsevolの第一引数は数字変数です。", 100 - st.sound.seAttenuation);
}

// Reads no arguments and changes nothing; it lets scripts that use dsound or voltest run on.
void CmdNothing(EngineState&, const CommandDef&) {}

void CmdSoundPressPlugin(EngineState& st, const CommandDef&) {
  const std::string entry = AsciiLower(ReadString(st));
  // Tested before the push, so the 50th entry is still accepted and the 51st is the one reported.
  if (st.sound.soundPlugins.size() >= 50) FatalError(st, "エラー", "Sound press plug-in設定が多すぎます。");
  st.sound.soundPlugins.push_back(entry);
}

// N comes from the array, so a cue command reads exactly as many strings as its array has slots,
// with commas between them but none before the first.
template <size_t N>
void ReadCues(EngineState& st, std::array<std::string, N>& cues) {
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) ReadComma(st);
    cues[i] = ReadString(st);
  }
}

// The cue commands only store names; nothing is played here.
void CmdClickVoice(EngineState& st, const CommandDef&) { ReadCues(st, st.sound.clickVoice); }
void CmdSelectVoice(EngineState& st, const CommandDef&) { ReadCues(st, st.sound.selectVoice); }
void CmdMenuSelectVoice(EngineState& st, const CommandDef&) { ReadCues(st, st.sound.menuSelectVoice); }
void CmdLookbackVoice(EngineState& st, const CommandDef&) { st.sound.lookbackVoice = ReadString(st); }

// --- Music ----------------------------------------------------------------------------------

void CmdBgm(EngineState& st, const CommandDef& cmd) {
  const std::string name = ReadString(st);
  // Written on every start, so a later mp3 or bgmonce clears what bgm had set. Keeping and looping
  // are independent: bgmsave is kept in saves but does not loop.
  st.sound.musicKeptInSaves = (cmd.arg & kKeep) != 0;
  StartMusic(st, name, (cmd.arg & kLoop) != 0, false);
}

void CmdBgmStop(EngineState& st, const CommandDef&) { StopMusic(st); }
// Only the time is stored; music that is already playing is not touched here.
void CmdBgmFadeOut(EngineState& st, const CommandDef&) { st.sound.fadeOutMs = ReadNumber(st); }
void CmdBgmFadeIn(EngineState& st, const CommandDef&) { st.sound.fadeInMs = ReadNumber(st); }

void CmdLoopBgm(EngineState& st, const CommandDef&) {
  const std::string intro = ReadString(st);
  ReadComma(st);
  const std::string loopPart = ReadString(st);
  // Set outright instead of from a flag, since loopbgm has a single form and is kept like bgm.
  st.sound.musicKeptInSaves = true;
  StartLoopBgm(st, intro, loopPart);
}

void CmdLoopBgmStop(EngineState& st, const CommandDef&) { StopLoopBgm(st, true); }

void CmdBgmVol(EngineState& st, const CommandDef&) { SetMusicVolume(st, 100 - ReadVolumeAttenuation(st)); }

void CmdGetBgmVol(EngineState& st, const CommandDef&) {
  StoreGetter(st, "getbgmvolの第一引数は数字変数です。", 100 - st.sound.musicAttenuation);
}

void CmdBgmDownMode(EngineState& st, const CommandDef&) { st.sound.bgmDownMode = ReadNumber(st) != 0; }
void CmdDelBgmVol(EngineState& st, const CommandDef&) { st.sound.bgmSliderNarrowed = true; }

void CmdPlay(EngineState& st, const CommandDef& cmd) {
  const std::string name = ReadString(st);
  // Without this return an empty name would reach StartMidi, which stops the current piece before
  // it looks at the name.
  if (name.empty()) return;
  if (name[0] == '*') {
    // "*3" asks for track 3. A bare "*" gives 0, which stops the CD.
    PlayCdTrack(st, CdTrackOfPlayName(name), (cmd.arg & kLoop) != 0);
    return;
  }
  StartMidi(st, name, (cmd.arg & kLoop) != 0);
}

// play may have started either a CD track or a MIDI file, so both are stopped. The CD is allowed
// its fade here, unlike in CmdStop.
void CmdPlayStop(EngineState& st, const CommandDef&) {
  StopCd(st, true);
  StopMidi(st);
}

// --- CD -------------------------------------------------------------------------------------

void CmdCdFadeOut(EngineState& st, const CommandDef&) { st.sound.cdFadeOutMs = ReadNumber(st); }
// Read without the 0-100 check because CD volumes have their own scale, up to 65535.
void CmdSetCdVol(EngineState& st, const CommandDef&) { SetCdVolume(st, ReadNumber(st)); }

void CmdGetCdVol(EngineState& st, const CommandDef&) {
  StoreGetter(st, "getcdvolの第一引数は数字変数です。", CdVolume(st));
}

void CmdSetCdRestoreVol(EngineState& st, const CommandDef&) { st.sound.cdRestoreVolume = ReadNumber(st); }
void CmdResetCdRestoreVol(EngineState& st, const CommandDef&) { st.sound.cdRestoreVolume = -1; }

void CmdRestoreCdVol(EngineState& st, const CommandDef&) {
  // -1 means that no volume is stored, and the command then does nothing. The stored value is not
  // used up, so it can be restored repeatedly.
  if (st.sound.cdRestoreVolume != -1) SetCdVolume(st, st.sound.cdRestoreVolume);
}

// Passing false cuts the CD off without its fade-out.
void CmdStop(EngineState& st, const CommandDef&) {
  StopCd(st, false);
  StopMidi(st);
  StopWave(st);
  StopMusic(st);
}

// Several names share one handler, so names that differ in behaviour do so through their flags:
// bgm loops and is kept in saves, while mp3 runs the same CmdBgm with neither.
const CommandDef kCommands[] = {
    {"dwave", CmdDwave, false, kPlay},
    {"dwaveloop", CmdDwave, false, kPlay | kLoop},
    {"dwaveload", CmdDwave, false, 0},
    {"dwaveplay", CmdDwavePlay, false, 0},
    {"dwaveplayloop", CmdDwavePlay, false, kLoop},
    {"dwavestop", CmdDwaveStop},
    {"chvol", CmdChvol},
    {"wave", CmdWave, false, 0},
    {"waveloop", CmdWave, false, kLoop},
    {"wavestop", CmdWaveStop},
    {"voicevol", CmdVoiceVol},
    {"defvoicevol", CmdVoiceVol, true},
    {"sevol", CmdSeVol},
    {"defsevol", CmdSeVol, true},
    {"getvoicevol", CmdGetVoiceVol},
    {"getsevol", CmdGetSeVol},
    {"dsound", CmdNothing, true},  // the mixer is open from start-up on
    {"soundpressplgin", CmdSoundPressPlugin, true},
    {"clickvoice", CmdClickVoice, true},
    {"selectvoice", CmdSelectVoice, true},
    {"menuselectvoice", CmdMenuSelectVoice, true},
    {"lookbackvoice", CmdLookbackVoice, true},
    {"bgm", CmdBgm, false, kLoop | kKeep},
    {"mp3loop", CmdBgm, false, kLoop | kKeep},
    {"bgmsave", CmdBgm, false, kKeep},
    {"mp3save", CmdBgm, false, kKeep},
    {"mp3", CmdBgm, false, 0},
    {"bgmonce", CmdBgm, false, 0},
    {"bgmstop", CmdBgmStop},
    {"mp3stop", CmdBgmStop},
    {"bgmfadeout", CmdBgmFadeOut},
    {"mp3fadeout", CmdBgmFadeOut},
    {"bgmfadein", CmdBgmFadeIn},
    {"mp3fadein", CmdBgmFadeIn},
    {"loopbgm", CmdLoopBgm},
    {"loopbgmstop", CmdLoopBgmStop},
    {"bgmvol", CmdBgmVol},
    {"mp3vol", CmdBgmVol},
    {"defbgmvol", CmdBgmVol, true},
    {"defmp3vol", CmdBgmVol, true},
    {"getbgmvol", CmdGetBgmVol},
    {"getmp3vol", CmdGetBgmVol},
    {"bgmdownmode", CmdBgmDownMode},
    {"delbgmvol", CmdDelBgmVol, true},
    {"voltest", CmdNothing},
    {"play", CmdPlay, false, kLoop},
    {"playonce", CmdPlay, false, 0},
    {"playstop", CmdPlayStop},
    {"stop", CmdStop},
    {"cdfadeout", CmdCdFadeOut},
    {"setcdvol", CmdSetCdVol},
    {"getcdvol", CmdGetCdVol},
    {"setcdrestorevol", CmdSetCdRestoreVol},
    {"resetcdrestorevol", CmdResetCdRestoreVol},
    {"restorecdvol", CmdRestoreCdVol},
};

}  // namespace

// The table has static storage, so it outlives this call.
CommandSpan SoundCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
