#include "sound/runtime.h"

#include <vector>

#include "core/engine_state.h"
#include "platform/platform.h"
#include "sound/cd.h"
#include "sound/sound_ops.h"

namespace talemill {

namespace {

constexpr int kFeedChunkFrames = 4096;
// A start decodes a second ahead; each later turn at most a second more, so no call stalls long.
constexpr int kFeedTurnFrames = kMixRate;
// Ten minutes: a longer effect or voice is cut there rather than filling memory.
constexpr size_t kMaxClipFrames = static_cast<size_t>(kMixRate) * 600;

void FeedOne(StreamFeed& feed) {
  if (!feed.stream || !feed.decoder) return;
  std::vector<int16_t> buf(static_cast<size_t>(kFeedChunkFrames) * 2);
  for (int fed = 0; fed < kFeedTurnFrames && feed.stream->FreeFrames() >= kFeedChunkFrames;) {
    const int n = feed.decoder->Read(buf.data(), kFeedChunkFrames);
    if (n > 0) {
      feed.stream->Write(buf.data(), n);
      feed.producedSinceRewind = true;
      fed += n;
      continue;
    }
    // A looping sound that gave nothing since its last rewind cannot play: it ends instead of
    // being started again and again.
    if (feed.loop && feed.producedSinceRewind && feed.decoder->Rewind()) {
      feed.producedSinceRewind = false;
      continue;
    }
    feed.stream->MarkFinished();
    feed.decoder.reset();
    return;
  }
}

}  // namespace

void SoundRuntimeDeleter::operator()(SoundRuntime* r) const {
  if (r && r->output) r->output->Close();  // the device thread stops before the mixer goes
  delete r;
}

SoundRuntime& Runtime(EngineState& st) {
  if (!st.sound.runtime) st.sound.runtime.reset(new SoundRuntime());
  return *st.sound.runtime;
}

void SyncMixer(EngineState& st) {
  SoundRuntime& rt = Runtime(st);
  if (rt.output && !rt.output->HasDevice() && st.platform) rt.output->RenderUntil(st.platform->NowMs());
}

void PostMix(EngineState& st, const MixCommand& cmd) {
  SoundRuntime& rt = Runtime(st);
  SyncMixer(st);
  // 4096 commands between two mixer blocks only happen when nothing renders (a device that
  // stalled): wait a little, then drop the command rather than hang the script.
  for (int tries = 0; !rt.mixer.Post(cmd); ++tries) {
    if (tries >= 50 || !st.platform || !rt.output || !rt.output->HasDevice()) {
      delete cmd.clip;
      delete cmd.stream;
      return;
    }
    st.platform->SleepMs(2);
  }
}

void SetPlayerGain(EngineState& st, int player, int millibels) {
  SyncMixer(st);
  Runtime(st).mixer.SetGain(player, millibels);
}

void FeedStreams(SoundRuntime& rt) {
  FeedOne(rt.music);
  FeedOne(rt.midi);
  FeedOne(rt.cd);
}

bool StartStream(EngineState& st, StreamFeed& feed, int player, std::unique_ptr<platform::AudioDecoder> decoder,
                 bool loop, uint32_t serial) {
  StopStream(st, feed, player);
  if (!decoder) return false;
  feed.decoder = std::move(decoder);
  feed.stream = new SoundStream();
  feed.loop = loop;
  feed.producedSinceRewind = false;
  FeedOne(feed);
  SoundStream* stream = feed.stream;
  MixCommand load{MixCommand::Op::Load, player, nullptr, stream};
  PostMix(st, load);
  MixCommand play{MixCommand::Op::Play, player};
  play.serial = serial;
  PostMix(st, play);
  return true;
}

void StopStream(EngineState& st, StreamFeed& feed, int player) {
  if (!feed.stream) return;
  feed.stream = nullptr;  // the mixer gives it back for freeing
  feed.decoder.reset();
  PostMix(st, MixCommand{MixCommand::Op::Stop, player});
}

SoundClip* DecodeClip(std::string bytes) {
  std::unique_ptr<platform::AudioDecoder> dec = platform::OpenAudioDecoder(std::move(bytes));
  if (!dec) return nullptr;
  auto clip = std::make_unique<SoundClip>();
  std::vector<int16_t> buf(static_cast<size_t>(kFeedChunkFrames) * 2);
  while (clip->Frames() < kMaxClipFrames) {
    const int n = dec->Read(buf.data(), kFeedChunkFrames);
    if (n <= 0) break;
    clip->samples.insert(clip->samples.end(), buf.begin(), buf.begin() + 2 * n);
  }
  return clip.release();
}

void DrainMixerNotices(EngineState& st) {
  SoundRuntime& rt = Runtime(st);
  SoundState& s = st.sound;
  MixNotice n;
  while (rt.mixer.TakeNotice(n)) {
    switch (n.kind) {
      case MixNotice::Kind::ReleaseClip:
        delete n.clip;
        break;
      case MixNotice::Kind::ReleaseStream:
        delete n.stream;
        break;
      case MixNotice::Kind::Ended:
        if (IsBankChannel(n.player)) {
          BankChannel& c = s.channels[static_cast<size_t>(n.player)];
          if (c.serial == n.serial && c.loaded && !c.ended) {
            c.ended = true;
            LogSoundStop(st, ChannelLabel(n.player), c.file, "end");
          }
          if (n.player == 50) LoopBgmIntroEnded(st);
        } else if (n.player == kMusicPlayer && s.musicPlaying && n.serial == s.musicSerial) {
          s.musicPlaying = false;
          LogSoundStop(st, "music", s.musicName, "end");
        } else if (n.player == kMidiPlayer && s.midiPlaying && n.serial == s.midiSerial) {
          s.midiPlaying = false;
          LogSoundStop(st, "midi", s.midiName, "end");
        } else if (n.player == kCdPlayer) {
          CdTrackEnded(st, n.serial);
        } else if (n.player == kWavePlayer && s.wavePlaying && n.serial == s.waveSerial) {
          s.wavePlaying = false;
          LogSoundStop(st, "wave", s.waveName, "end");
        }
        break;
    }
  }
}

}  // namespace talemill
