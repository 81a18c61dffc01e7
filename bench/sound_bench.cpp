// BM_Mix52: one second of 44.1 kHz stereo with all 52 bank channels and the music playing.
// The goal is absolute (at most 10 ms, 1 % of real time); BM_Memcpy1s, copying the same number
// of output bytes 53 times, shows the machine's speed beside it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "sound/mixer.h"

namespace talemill {
namespace {

SoundClip* Noise(int frames, uint32_t seed) {
  auto* c = new SoundClip;
  c->samples.resize(static_cast<size_t>(frames) * 2);
  for (int16_t& s : c->samples) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(seed >> 20);
  }
  return c;
}

void BM_Mix52(benchmark::State& state) {
  Mixer m;
  for (int ch = 0; ch < kBankChannelCount; ++ch) {
    m.SetGain(ch, -25 * (ch % 40));
    m.Post({MixCommand::Op::Load, ch, Noise(kMixRate / 3 + ch, static_cast<uint32_t>(ch))});
    MixCommand play{MixCommand::Op::Play, ch};
    play.loop = true;
    m.Post(play);
  }
  // The music as a clip of its own: the stream's copy-out is measured in the mixer tests' terms.
  m.Post({MixCommand::Op::Load, kWavePlayer, Noise(kMixRate, 99)});
  MixCommand play{MixCommand::Op::Play, kWavePlayer};
  play.loop = true;
  m.Post(play);
  std::vector<int16_t> out(static_cast<size_t>(kMixRate) * 2);
  for (auto _ : state) {
    m.Render(out.data(), kMixRate);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kMixRate * 4);
}
BENCHMARK(BM_Mix52)->Unit(benchmark::kMillisecond);

void BM_Memcpy1s(benchmark::State& state) {
  std::vector<int16_t> src(static_cast<size_t>(kMixRate) * 2, 1), dst(src.size());
  for (auto _ : state) {
    for (int i = 0; i < 53; ++i) {
      std::memcpy(dst.data(), src.data(), src.size() * sizeof(int16_t));
      benchmark::DoNotOptimize(dst.data());
    }
  }
}
BENCHMARK(BM_Memcpy1s)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talemill
