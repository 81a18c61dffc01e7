// The music channel, its fades and ducking, and the two-part music pair on channels 50 and 51.
#include <algorithm>

#include "core/engine_state.h"
#include "core/hooks.h"
#include "platform/platform.h"
#include "sound/runtime.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

uint64_t Now(EngineState& st) { return st.platform ? st.platform->NowMs() : 0; }
void Sleep(EngineState& st, int ms) {
  if (st.platform && ms > 0) st.platform->SleepMs(ms);
}

// The fade time the script set, eight times faster while skipping.
int FadeTime(EngineState& st, int ms) { return FastFades(st) ? ms / 8 : ms; }

// One fade step every `step` ms; when a step overran its time the steps get twice as big and
// twice as long, so a fade never takes much longer than asked. Returns false when shutdown cut it.
struct FadeTimer {
  int step;
  int delta = 1;
  bool PaceStep(EngineState& st, uint64_t stepStart, int minSleep, int lateBelow) {
    PumpOneMessage(st, PumpVariant::C);
    if (ShuttingDown(st)) return false;
    const int left = step - static_cast<int>(Now(st) - stepStart);
    if (left < lateBelow) {
      delta *= 2;
      step *= 2;
      Sleep(st, minSleep);
    } else {
      Sleep(st, left);
    }
    return true;
  }
};

int StepTime(int total, int span) { return (span <= 0 || total == 0) ? 10 : total / span; }

void ReleaseMusic(EngineState& st) {
  SoundState& s = st.sound;
  if (s.musicPlaying) LogSoundStop(st, "music", s.musicName, "stop");
  StopStream(st, Runtime(st).music, kMusicPlayer);
  s.musicPlaying = false;
  s.musicLoop = false;
  s.musicName.clear();
}

void ReleaseTmoggMusic(EngineState& st) {
  SoundState& s = st.sound;
  if (Tmogg(st).close) Tmogg(st).close(kTmoggMusicChannel);
  LogSoundStop(st, "music", s.musicName, "stop");
  s.tmoggMusicPlaying = false;
  s.musicLoop = false;
  s.musicName.clear();
}

// Fades the music from its current attenuation to silence, then the caller releases it.
// False when shutdown cut the fade short.
bool FadeOutMusic(EngineState& st, bool tmoggPath) {
  SoundState& s = st.sound;
  const int a0 = s.musicAttenuation;
  FadeTimer timer{StepTime(FadeTime(st, s.fadeOutMs), 100 - a0)};
  if (tmoggPath) timer.step = std::max(timer.step, 10);
  s.fading = true;
  for (int a = a0; a < 100; a += timer.delta) {
    const uint64_t start = Now(st);
    ApplyMusicAttenuation(st, a);
    if (!timer.PaceStep(st, start, tmoggPath ? 5 : 1, tmoggPath ? 5 : 1)) {
      s.fading = false;
      return false;
    }
  }
  s.fading = false;
  // The stored volume is the one before the fade.
  if (tmoggPath) {
    s.musicAttenuation = a0;
  } else {
    ApplyMusicAttenuation(st, a0);
  }
  return true;
}

void FadeInMusic(EngineState& st, int target) {
  SoundState& s = st.sound;
  FadeTimer timer{StepTime(FadeTime(st, s.fadeInMs), 100 - target)};
  // Ducking keeps off while the fade moves the volume.
  s.fading = true;
  for (int a = 100; a > target; a -= timer.delta) {
    const uint64_t start = Now(st);
    ApplyMusicAttenuation(st, a);
    if (!timer.PaceStep(st, start, 1, 1)) break;
  }
  s.fading = false;
  ApplyMusicAttenuation(st, target);
}

bool StartTmoggMusic(EngineState& st, std::string_view name, bool loop) {
  SoundState& s = st.sound;
  if (!Tmogg(st).InUse() || !Tmogg(st).open) return false;
  const std::optional<PluginSoundSource> src = FindPluginSoundSource(st, name);
  if (!src || (Tmogg(st).open(kTmoggMusicChannel, src->path.c_str(), src->offset, src->length) & 0xFF) == 0) {
    return false;
  }
  s.tmoggMusicPlaying = true;
  const int target = s.musicAttenuation;
  if (s.fadeInMs == 0) {
    ApplyMusicAttenuation(st, target);
    if (Tmogg(st).play) Tmogg(st).play(kTmoggMusicChannel, loop ? 1 : 0);
  } else {
    if (Tmogg(st).volume) Tmogg(st).volume(kTmoggMusicChannel, -10000);
    if (Tmogg(st).play) Tmogg(st).play(kTmoggMusicChannel, loop ? 1 : 0);
    FadeInMusic(st, target);
  }
  s.musicLoop = loop;
  LogSoundStart(st, "music", name, target, loop);
  return true;
}

}  // namespace

void ApplyMusicAttenuation(EngineState& st, int attenuation) {
  SoundState& s = st.sound;
  const int a = std::clamp(attenuation, 0, 100);
  // A movie's sound plays at the music volume and follows it.
  if (s.movie.playing) SetPlayerGain(st, kMoviePlayer, AttenuationToMillibels(a));
  if (s.tmoggMusicPlaying) {
    s.musicAttenuation = a;
    if (Tmogg(st).volume) Tmogg(st).volume(kTmoggMusicChannel, AttenuationToMillibels(a));
    return;
  }
  if (!s.musicHoldsVoice) s.musicAttenuation = a;
  SetChannelAttenuation(st, 50, a);
  SetChannelAttenuation(st, 51, a);
  SetPlayerGain(st, kMusicPlayer, AttenuationToMillibels(a));
}

void StopMusic(EngineState& st) {
  SoundState& s = st.sound;
  if (s.tmoggMusicPlaying) {
    // A fade-out time of 0 stops at once on this path too.
    if (s.fadeOutMs > 0 && !FadeOutMusic(st, true)) return;
    ReleaseTmoggMusic(st);
    return;
  }
  if (s.musicName.empty()) return;
  if (s.fadeOutMs == 0 || s.musicHoldsVoice || !s.musicPlaying) {
    ReleaseMusic(st);
    return;
  }
  if (FadeOutMusic(st, false)) ReleaseMusic(st);
}

void StartMusic(EngineState& st, std::string_view name, bool loop, bool asVoice) {
  SoundState& s = st.sound;
  StopMusic(st);
  // Music started by a music command is music again, not a voice.
  if (!asVoice) s.musicHoldsVoice = false;
  s.musicLoop = false;
  if (name.empty()) return;
  s.musicName = std::string(name);
  if (StartTmoggMusic(st, name, loop)) return;

  std::string bytes;
  if (!ReadSoundResource(st, name, bytes)) {
    MissingSoundFile(st, name, LoadErrorsSilenced(st));
    return;
  }
  const int level = s.musicHoldsVoice ? s.voiceAttenuation : s.musicAttenuation;
  SetPlayerGain(st, kMusicPlayer, AttenuationToMillibels(s.fadeInMs > 0 ? 100 : level));
  s.musicSerial = Runtime(st).nextSerial++;
  // A file that cannot be decoded leaves the music silent, as a failed player would.
  if (StartStream(st, Runtime(st).music, kMusicPlayer, platform::OpenAudioDecoder(std::move(bytes)), loop,
                  s.musicSerial)) {
    s.musicPlaying = true;
    LogSoundStart(st, "music", name, level, loop);
    if (s.fadeInMs > 0) FadeInMusic(st, s.musicAttenuation);
  }
  s.musicLoop = loop;
}

void StartLoopBgm(EngineState& st, std::string_view intro, std::string_view loopPart) {
  SoundState& s = st.sound;
  StopLoopBgm(st, true);
  if (intro.empty()) return;
  s.loopIntroName = std::string(intro);
  s.loopLoopName = std::string(loopPart);
  std::string introBytes, loopBytes;
  for (auto [name, bytes] : {std::pair{intro, &introBytes}, std::pair{loopPart, &loopBytes}}) {
    if (!ReadSoundResource(st, name, *bytes)) {
      MissingSoundFile(st, name, LoadErrorsSilenced(st));
      return;
    }
  }
  const bool introOk = LoadChannel(st, 50, intro, std::move(introBytes));
  const bool loopOk = LoadChannel(st, 51, loopPart, std::move(loopBytes));
  SetChannelAttenuation(st, 50, s.musicAttenuation);
  SetChannelAttenuation(st, 51, s.musicAttenuation);
  BankChannel& loopChan = s.channels[51];
  if (!introOk) {
    // No intro to wait for: the loop part starts at once.
    if (loopOk) PlayChannel(st, 51, true);
    s.loopBgmPhase = LoopBgmPhase::Loop;
    return;
  }
  PlayChannel(st, 50, false);
  s.loopBgmPhase = LoopBgmPhase::Intro;
  if (!loopOk) return;
  // The mixer starts the loop part on the frame after the intro's last one.
  loopChan.serial = Runtime(st).nextSerial++;
  MixCommand arm{MixCommand::Op::Play, 51};
  arm.loop = true;
  arm.after = 50;
  arm.serial = loopChan.serial;
  PostMix(st, arm);
}

// The sound thread's look at the pair, every 5 ms: once the intro has played out, the pair is
// in its loop part from that turn on. (The mixer has started the loop on the intro's last
// frame already; this brings the pair's state and the transcript to it.) The pair's own fade
// holds the sound lock, so the turn leaves the pair alone meanwhile.
void CheckLoopBgmIntro(EngineState& st) {
  const SoundState& s = st.sound;
  if (s.loopBgmPhase != LoopBgmPhase::Intro || s.loopBgmFading || !s.runtime) return;
  SyncMixer(st);
  DrainMixerNotices(st);
}

// Called when the intro on channel 50 has ended: the mixer has already started the loop part.
void LoopBgmIntroEnded(EngineState& st) {
  SoundState& s = st.sound;
  if (s.loopBgmPhase != LoopBgmPhase::Intro) return;
  s.loopBgmPhase = LoopBgmPhase::Loop;
  BankChannel& loopChan = s.channels[51];
  if (loopChan.loaded) {
    loopChan.playing = true;
    loopChan.looping = true;
    loopChan.ended = false;
    LogSoundStart(st, "51", loopChan.file, loopChan.attenuation, true);
  }
  StopChannel(st, 50);
}

void StopLoopBgm(EngineState& st, bool withFade) {
  SoundState& s = st.sound;
  if (s.loopIntroName.empty()) return;
  CheckLoopBgmIntro(st);  // the audible part is the loop once the intro has ended
  const int audible = s.loopBgmPhase == LoopBgmPhase::Loop ? 51 : 50;
  const int total = FadeTime(st, s.fadeOutMs);
  if (withFade && s.fadeOutMs > 0 && s.channels[static_cast<size_t>(audible)].loaded) {
    FadeTimer timer{StepTime(total, 100 - s.musicAttenuation)};
    s.fading = true;
    s.loopBgmFading = true;
    for (int a = s.musicAttenuation; a < 100; a += timer.delta) {
      const uint64_t start = Now(st);
      SetChannelAttenuation(st, audible, a);
      if (!timer.PaceStep(st, start, 2, 1)) break;
    }
    s.fading = false;
    s.loopBgmFading = false;
  }
  SetChannelAttenuation(st, audible, s.musicAttenuation);
  StopChannel(st, 51);
  StopChannel(st, 50);
  s.loopIntroName.clear();
  s.loopLoopName.clear();
  s.loopBgmPhase = LoopBgmPhase::Idle;
}

void DuckMusic(EngineState& st) {
  SoundState& s = st.sound;
  // While a movie plays the music is not lowered for voices.
  if (!s.bgmDownMode || s.fading || s.movie.playing || ShuttingDown(st) || !st.platform) return;
  const uint64_t now = Now(st);
  if (now - s.lastDuckMs <= 8) return;
  // One step of 2 every 10 ms, as many as the time since the last look allows.
  const int steps = static_cast<int>(std::clamp<uint64_t>((now - s.lastDuckMs) / 10, 1, 50));
  s.lastDuckMs = now;
  const BankChannel& voice = s.channels[0];
  const bool voicePlays = voice.tmogg ? (Tmogg(st).isPlaying && (Tmogg(st).isPlaying(0) & 0xFF) != 0)
                                      : (voice.playing && voice.loaded && !voice.looping && !voice.ended);
  const int set = s.musicSetAttenuation;
  int c = s.musicAttenuation;
  for (int i = 0; i < steps; ++i) {
    if (voicePlays && (100 - c) > (100 - set) / 2) {
      c += 2;
      if ((100 - c) < (100 - set) / 4) c = 100 - (100 - set) / 2;
    } else if (!voicePlays && c != set) {
      c = std::max(c - 2, set);
    } else {
      break;
    }
  }
  if (c != s.musicAttenuation) ApplyMusicAttenuation(st, c);
}

}  // namespace talemill
