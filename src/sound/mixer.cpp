#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talemill {

int SoundStream::FreeFrames() const {
  const uint64_t used = written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire);
  return kCapacityFrames - static_cast<int>(used);
}

void SoundStream::Write(const int16_t* stereo, int frames) {
  uint64_t w = written_.load(std::memory_order_relaxed);
  for (int i = 0; i < frames; ++i, ++w) {
    const size_t at = static_cast<size_t>(w % kCapacityFrames) * 2;
    ring_[at] = stereo[2 * i];
    ring_[at + 1] = stereo[2 * i + 1];
  }
  written_.store(w, std::memory_order_release);
}

int SoundStream::Read(int16_t* stereo, int frames) {
  uint64_t r = read_.load(std::memory_order_relaxed);
  const uint64_t w = written_.load(std::memory_order_acquire);
  const int n = static_cast<int>(std::min<uint64_t>(w - r, static_cast<uint64_t>(frames)));
  for (int i = 0; i < n; ++i, ++r) {
    const size_t at = static_cast<size_t>(r % kCapacityFrames) * 2;
    stereo[2 * i] = ring_[at];
    stereo[2 * i + 1] = ring_[at + 1];
  }
  read_.store(r, std::memory_order_release);
  return n;
}

bool SoundStream::Drained() const {
  // Finished first: a write that happened before the flag was set is then visible too.
  const bool finished = finished_.load(std::memory_order_acquire);
  return finished && read_.load(std::memory_order_relaxed) == written_.load(std::memory_order_acquire);
}

namespace {

// Adds `frames` stereo frames at gain g (gliding by `step` a frame) into the accumulator. The
// steady case is a flat loop the compiler turns into vector code.
void MixRun(float* acc, const int16_t* src, int frames, float g, float step) {
  const int n = 2 * frames;
  if (step == 0.0f) {
    for (int j = 0; j < n; ++j) acc[j] += static_cast<float>(src[j]) * g;
    return;
  }
  for (int k = 0; k < frames; ++k) {
    const float gk = g + step * static_cast<float>(k);
    acc[2 * k] += static_cast<float>(src[2 * k]) * gk;
    acc[2 * k + 1] += static_cast<float>(src[2 * k + 1]) * gk;
  }
}

}  // namespace

float MillibelsToGain(int millibels) {
  if (millibels <= kSilenceMillibels) return 0.0f;
  if (millibels >= 0) return 1.0f;
  return std::pow(10.0f, static_cast<float>(millibels) / 2000.0f);
}

Mixer::Mixer() : acc_(static_cast<size_t>(kBlockFrames) * 2), streamBuf_(static_cast<size_t>(kBlockFrames) * 2) {}

Mixer::~Mixer() {
  MixCommand cmd;
  while (commands_.Pop(cmd)) {
    delete cmd.clip;
    delete cmd.stream;
  }
  MixNotice n;
  while (notices_.Pop(n)) {
    delete n.clip;
    delete n.stream;
  }
  for (Player& p : players_) {
    delete p.clip;
    delete p.stream;
  }
}

bool Mixer::Post(const MixCommand& cmd) { return commands_.Push(cmd); }

void Mixer::SetGain(int player, int millibels) {
  gains_[static_cast<size_t>(player)].store(std::max(millibels, kSilenceMillibels), std::memory_order_relaxed);
}

bool Mixer::TakeNotice(MixNotice& out) { return notices_.Pop(out); }

void Mixer::Notify(const MixNotice& n) {
  // A full queue (the script thread has not looked for many seconds) loses the notice; a lost
  // release leaks one sound rather than freeing memory on this thread.
  notices_.Push(n);
}

void Mixer::Release(int index) {
  Player& p = players_[static_cast<size_t>(index)];
  if (p.clip) Notify({MixNotice::Kind::ReleaseClip, index, 0, p.clip, nullptr});
  if (p.stream) Notify({MixNotice::Kind::ReleaseStream, index, 0, nullptr, p.stream});
  p.clip = nullptr;
  p.stream = nullptr;
  p.active = false;
  p.waitingFor = -1;
  p.pos = 0;
  // Whatever waited for this player to end waits for a sound that is gone.
  for (Player& q : players_) {
    if (q.waitingFor == index) q.waitingFor = -1;
  }
}

void Mixer::Apply(const MixCommand& cmd) {
  if (cmd.player < 0 || cmd.player >= kPlayerCount) {
    delete cmd.clip;  // never happens from our callers; do not keep what cannot be played
    delete cmd.stream;
    return;
  }
  Player& p = players_[static_cast<size_t>(cmd.player)];
  switch (cmd.op) {
    case MixCommand::Op::Load:
      Release(cmd.player);
      p.clip = cmd.clip;
      p.stream = cmd.stream;
      break;
    case MixCommand::Op::Play:
      if (!p.clip && !p.stream) break;
      p.loop = cmd.loop;
      p.pos = 0;
      p.serial = cmd.serial;
      p.fresh = true;
      p.startAt = 0;
      p.waitingFor = (cmd.after >= 0 && cmd.after < kPlayerCount && cmd.after != cmd.player) ? cmd.after : -1;
      p.active = p.waitingFor < 0;
      break;
    case MixCommand::Op::Stop:
      Release(cmd.player);
      break;
  }
}

void Mixer::Render(int16_t* stereo, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kBlockFrames);
    RenderBlock(stereo, n);
    stereo += 2 * n;
    frames -= n;
  }
}

void Mixer::RenderBlock(int16_t* stereo, int frames) {
  MixCommand cmd;
  while (commands_.Pop(cmd)) Apply(cmd);
  std::fill(acc_.begin(), acc_.begin() + 2 * frames, 0.0f);
  for (int i = 0; i < kPlayerCount; ++i) {
    if (players_[static_cast<size_t>(i)].active) MixPlayer(i, frames);
  }
  for (int i = 0; i < 2 * frames; ++i) {
    const float v = std::clamp(acc_[static_cast<size_t>(i)], -32768.0f, 32767.0f);
    stereo[i] = static_cast<int16_t>(std::lrint(v));
  }
}

void Mixer::MixPlayer(int index, int frames) {
  Player& p = players_[static_cast<size_t>(index)];
  const int mb = gains_[static_cast<size_t>(index)].load(std::memory_order_relaxed);
  if (mb != p.gainMb || p.fresh) {
    p.gainMb = mb;
    p.gainTarget = MillibelsToGain(mb);
  }
  if (p.fresh) p.gain = p.gainTarget;
  p.fresh = false;
  const int from = p.startAt;
  p.startAt = 0;
  if (from >= frames) return;
  // A gain change glides over the block instead of clicking.
  float g = p.gain;
  const float step = (p.gainTarget - p.gain) / static_cast<float>(frames - from);
  p.gain = p.gainTarget;
  float* acc = acc_.data();

  if (p.stream) {
    const int got = p.stream->Read(streamBuf_.data(), frames - from);
    MixRun(acc + 2 * from, streamBuf_.data(), got, g, step);
    if (got < frames - from && p.stream->Drained()) Ended(index, from + got, frames);
    return;
  }
  const size_t total = p.clip->Frames();
  const int16_t* s = p.clip->samples.data();
  int i = from;
  while (i < frames) {
    if (p.pos >= total) {
      if (p.loop && total > 0) {
        p.pos = 0;
      } else {
        Ended(index, i, frames);
        return;
      }
    }
    const int run = static_cast<int>(std::min<size_t>(total - p.pos, static_cast<size_t>(frames - i)));
    MixRun(acc + 2 * i, s + 2 * p.pos, run, g, step);
    g += step * static_cast<float>(run);
    p.pos += static_cast<size_t>(run);
    i += run;
  }
  // A one-shot that ends exactly at the block's end is reported now, not a block later.
  if (p.pos >= total && !p.loop) Ended(index, frames, frames);
}

void Mixer::Ended(int index, int atFrame, int frames) {
  Player& p = players_[static_cast<size_t>(index)];
  p.active = false;
  Notify({MixNotice::Kind::Ended, index, p.serial, nullptr, nullptr});
  // What waited for this sound (a music pair's loop part after its intro) starts on the very
  // next frame, so the switch is seamless.
  for (int q = 0; q < kPlayerCount; ++q) {
    Player& next = players_[static_cast<size_t>(q)];
    if (next.waitingFor != index) continue;
    next.waitingFor = -1;
    next.active = true;
    next.pos = 0;
    next.startAt = atFrame;
    if (q < index) MixPlayer(q, frames);  // its turn in this block has passed
  }
}

}  // namespace talemill
