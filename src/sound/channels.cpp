// The 52 bank channels and the wave channel.
#include <algorithm>

#include "core/engine_state.h"
#include "sound/runtime.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

// Loads, starts and stops the sounds of the bank channels and the wave player, by posting commands
// to the mixer or, for bank channels, by calling the Tmogg plugin. PlayFileOnChannel tries the
// plugin first, and otherwise reads, decodes and loads the file before playing it. Loading and
// playing are separate steps, so a channel can be filled now and started later through
// PlayLoadedChannel. The channel's flags record which of the two ways it uses and how far it has
// come.
BankChannel& Chan(EngineState& st, int ch) { return st.sound.channels[static_cast<size_t>(ch)]; }

bool TmoggOpen(EngineState& st, int ch, std::string_view name) {
  if (!Tmogg(st).InUse() || !Tmogg(st).open) return false;
  const std::optional<PluginSoundSource> src = FindPluginSoundSource(st, name);
  // Only the low byte of the result counts: 0x0100 is a failure, 0x0001 a success.
  return src && (Tmogg(st).open(ch, src->path.c_str(), src->offset, src->length) & 0xFF) != 0;
}

void TmoggStartChannel(EngineState& st, int ch, bool loop) {
  BankChannel& c = Chan(st, ch);
  const int a = StartAttenuation(st, ch);
  // The volume goes first, so the sound does not begin at the level of an earlier one.
  if (Tmogg(st).volume) Tmogg(st).volume(ch, AttenuationToMillibels(a));
  if (Tmogg(st).play) Tmogg(st).play(ch, loop ? 1 : 0);
  c.looping = loop;
  LogSoundStart(st, ChannelLabel(ch), c.file, a, loop);
}

}  // namespace

// Channel 0 follows the voice volume and 1-49 the effect volume; from 50 on each channel keeps its
// own.
int StartAttenuation(const EngineState& st, int ch) {
  if (ch == 0) return st.sound.voiceAttenuation;
  if (ch < 50) return st.sound.seAttenuation;
  return st.sound.channels[static_cast<size_t>(ch)].attenuation;
}

void StopChannel(EngineState& st, int ch) {
  BankChannel& c = Chan(st, ch);
  if (c.tmogg) {
    if (Tmogg(st).close) Tmogg(st).close(ch);
    c.tmogg = false;
    LogSoundStop(st, ChannelLabel(ch), c.file, "stop");
  }
  // Worked out before the flags are cleared; a sound that has already played out gets no "stop"
  // line here.
  const bool audible = c.loaded && c.playing && !c.ended;
  // Cleared before the loaded test, since PlayChannel sets it on an empty channel too.
  c.playing = false;
  if (!c.loaded) return;
  c.loaded = false;
  PostMix(st, MixCommand{MixCommand::Op::Stop, ch});
  if (audible) LogSoundStop(st, ChannelLabel(ch), c.file, "stop");
}

bool LoadChannel(EngineState& st, int ch, std::string_view name, std::string bytes) {
  // Must come before the new name is stored, because the stop line is logged with the old c.file.
  StopChannel(st, ch);
  BankChannel& c = Chan(st, ch);
  c.file = std::string(name);
  c.ended = false;
  SoundClip* clip = DecodeClip(std::move(bytes));
  if (!clip) return false;  // a file it cannot play is a file it cannot open: the channel stays empty
  PostMix(st, MixCommand{MixCommand::Op::Load, ch, clip});
  c.loaded = true;
  return true;
}

void PlayChannel(EngineState& st, int ch, bool loop) {
  BankChannel& c = Chan(st, ch);
  c.ended = false;
  c.looping = loop;
  c.playing = true;
  // Replaces a level set earlier by SetChannelVolumeNow, so such a change lasts only until the
  // next play.
  if (ch < 50) SetChannelAttenuation(st, ch, StartAttenuation(st, ch));
  if (!c.loaded) return;
  SoundRuntime& rt = Runtime(st);
  c.serial = rt.nextSerial++;
  MixCommand play{MixCommand::Op::Play, ch};
  play.loop = loop;
  play.serial = c.serial;
  PostMix(st, play);
  LogSoundStart(st, ChannelLabel(ch), c.file, c.attenuation, loop);
}

void SetChannelAttenuation(EngineState& st, int ch, int attenuation) {
  BankChannel& c = Chan(st, ch);
  c.attenuation = std::clamp(attenuation, 0, 100);
  SetPlayerGain(st, ch, AttenuationToMillibels(c.attenuation));
}

// A looping sound answers false, as it has no end to wait for. The first call after a sound has
// ended also stops the channel and so empties it.
bool IsChannelPlaying(EngineState& st, int ch) {
  BankChannel& c = Chan(st, ch);
  if (!c.playing || c.looping) return false;
  if (!c.ended) return true;
  StopChannel(st, ch);
  return false;
}

void PlayFileOnChannel(EngineState& st, int ch, std::string_view name, bool loop, bool play) {
  // Comes before the tests below, so an empty name or switched-off effects still silence the old
  // sound.
  StopChannel(st, ch);
  if (name.empty() || SoundEffectsOff(st) || SkipSilencesEffects(st)) return;
  BankChannel& c = Chan(st, ch);
  if (TmoggOpen(st, ch, name)) {
    c.tmogg = true;
    c.file = std::string(name);
    // Without `play` the plugin keeps the sound open until PlayLoadedChannel starts it.
    if (play) TmoggStartChannel(st, ch, loop);
    return;
  }
  std::string bytes;
  if (!ReadSoundResource(st, name, bytes)) {
    MissingSoundFile(st, name, ChannelLoadErrorsSilenced(st));
    return;
  }
  // A sound that cannot be decoded is not marked playing: waits for the voice must not hang.
  if (LoadChannel(st, ch, name, std::move(bytes)) && play) PlayChannel(st, ch, loop);
}

void PlayLoadedChannel(EngineState& st, int ch, bool loop) {
  if (Chan(st, ch).tmogg) {
    TmoggStartChannel(st, ch, loop);
    return;
  }
  PlayChannel(st, ch, loop);
}

void SetChannelVolumeNow(EngineState& st, int ch, int volume) {
  // Only -1 stops the channel; other negative values are clamped to 0 and leave it running
  // silently.
  if (volume == -1) {
    StopChannel(st, ch);
    return;
  }
  const int v = std::clamp(volume, 0, 100);
  if (Chan(st, ch).tmogg) {
    // A straight line for the plugin: 100 gives 0, 50 gives -1250 and 1 gives -2475, while 0 drops
    // to -10000.
    if (Tmogg(st).volume) Tmogg(st).volume(ch, v == 0 ? -10000 : 25 * v - 2500);
    return;
  }
  SetChannelAttenuation(st, ch, 100 - v);
}

void ApplyVoiceAttenuation(EngineState& st) {
  if (Chan(st, 0).tmogg && Tmogg(st).volume) {
    Tmogg(st).volume(0, AttenuationToMillibels(st.sound.voiceAttenuation));
  } else {
    SetChannelAttenuation(st, 0, st.sound.voiceAttenuation);
  }
}

// Sets channels 1-49 alike, replacing levels given to single channels.
void ApplyEffectAttenuation(EngineState& st) {
  for (int ch = 1; ch < 50; ++ch) {
    if (Chan(st, ch).tmogg && Tmogg(st).volume) {
      Tmogg(st).volume(ch, AttenuationToMillibels(st.sound.seAttenuation));
    } else {
      SetChannelAttenuation(st, ch, st.sound.seAttenuation);
    }
  }
}

void ReleaseEndedChannels(EngineState& st) {
  // 50 and 51 belong to the music pair, which frees them itself.
  for (int ch = 0; ch < 50; ++ch) {
    BankChannel& c = Chan(st, ch);
    if (c.playing && !c.looping && c.ended) StopChannel(st, ch);
  }
}

void StopWave(EngineState& st) {
  SoundState& s = st.sound;
  if (s.wavePlaying) LogSoundStop(st, "wave", s.waveName, "stop");
  // A name can remain without the playing flag, as after a clip that failed to decode; Stop is
  // posted then too.
  if (s.wavePlaying || !s.waveName.empty()) PostMix(st, MixCommand{MixCommand::Op::Stop, kWavePlayer});
  s.wavePlaying = false;
  s.waveName.clear();
  s.waveLoop = false;
}

void PlayWave(EngineState& st, std::string_view name, bool loop, bool voice) {
  StopWave(st);
  SoundState& s = st.sound;
  s.waveVoice = voice;
  if (name.empty() || SoundEffectsOff(st) || SkipSilencesEffects(st)) return;
  std::string bytes;
  if (!ReadSoundResource(st, name, bytes)) {
    MissingSoundFile(st, name, ChannelLoadErrorsSilenced(st));
    return;
  }
  // Name and loop are stored before decoding, so they stay set even when the clip cannot be
  // played.
  s.waveName = std::string(name);
  s.waveLoop = loop;
  SoundClip* clip = DecodeClip(std::move(bytes));
  if (!clip) return;
  PostMix(st, MixCommand{MixCommand::Op::Load, kWavePlayer, clip});
  s.waveSerial = Runtime(st).nextSerial++;
  MixCommand play{MixCommand::Op::Play, kWavePlayer};
  play.loop = loop;
  play.serial = s.waveSerial;
  PostMix(st, play);
  s.wavePlaying = true;
  // The wave player has no attenuation of its own here, so the transcript shows volume 100.
  LogSoundStart(st, "wave", s.waveName, 0, loop);
}

}  // namespace talemill
