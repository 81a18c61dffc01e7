// The mixer on rendered samples.
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace talemill {
namespace {

// Drives a Mixer by hand: commands are queued with Post, and Render then fills interleaved stereo
// whose values the tests check frame by frame. Clips are built in memory with the same value left
// and right, so sample 2 * i stands for frame i. A clip belongs to the mixer once Post accepts it
// and comes back through a notice, whose taker must delete it. The last test splits these roles
// between two threads and balances clips handed over against clips returned.
SoundClip* Square(int frames, int amplitude, int period) {
  auto* c = new SoundClip;
  for (int i = 0; i < frames; ++i) {
    const int16_t v = static_cast<int16_t>((i % period) < period / 2 ? amplitude : -amplitude);
    c->samples.push_back(v);
    c->samples.push_back(v);
  }
  return c;
}

// Half the period is frames + 1, longer than the clip, so the sign never flips and the whole clip
// holds one value.
SoundClip* Level(int frames, int value) { return Square(frames, value, 2 * frames + 2); }

void Load(Mixer& m, int player, SoundClip* clip) { ASSERT_TRUE(m.Post({MixCommand::Op::Load, player, clip})); }

// A play with after set waits for that player to end; -1 starts it without waiting. The serial
// comes back in the Ended notice.
void Play(Mixer& m, int player, bool loop = false, int after = -1, uint32_t serial = 0) {
  MixCommand c{MixCommand::Op::Play, player};
  c.loop = loop;
  c.after = after;
  c.serial = serial;
  ASSERT_TRUE(m.Post(c));
}

std::vector<int16_t> RenderFrames(Mixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  m.Render(out.data(), frames);
  return out;
}

int Peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

// Empties the whole queue and frees what other kinds of notice carry too. The returned copies may
// hold pointers already freed, so read only player and serial from them.
std::vector<MixNotice> Ended(Mixer& m) {
  std::vector<MixNotice> out;
  MixNotice n;
  while (m.TakeNotice(n)) {
    if (n.kind == MixNotice::Kind::Ended) out.push_back(n);
    delete n.clip;
    delete n.stream;
  }
  return out;
}

struct PeakCase {
  int attenuation;  // 0 ... 100 as the script stores it
  int peak;         // of a 10000 square wave: 10000 x 10^(-25 A / 2000)
};

class SquarePeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(SquarePeak, FollowsTheAttenuationScale) {
  Mixer m;
  const PeakCase c = GetParam();
  // Attenuation 20 becomes -500, and 10^(-500/2000) leaves 5623 of 10000. At 100 the same scale
  // would still give 562, so that case passes -10000 to reach silence.
  m.SetGain(5, c.attenuation >= 100 ? -10000 : -25 * c.attenuation);
  Load(m, 5, Square(4410, 10000, 100));
  Play(m, 5, true);
  EXPECT_EQ(Peak(RenderFrames(m, 4410)), c.peak);
}

INSTANTIATE_TEST_SUITE_P(Attenuations, SquarePeak,
                         ::testing::Values(PeakCase{0, 10000}, PeakCase{20, 5623}, PeakCase{40, 3162},
                                           PeakCase{80, 1000}, PeakCase{99, 579}, PeakCase{100, 0}));

TEST(Mixer, SilentWhenNothingPlaysOrEverythingIsStopped) {
  Mixer m;
  EXPECT_EQ(Peak(RenderFrames(m, 1000)), 0);
  Load(m, 3, Square(1000, 8000, 10));
  EXPECT_EQ(Peak(RenderFrames(m, 1000)), 0) << "loaded but not played";
  Play(m, 3, true);
  EXPECT_GT(Peak(RenderFrames(m, 100)), 0);
  ASSERT_TRUE(m.Post({MixCommand::Op::Stop, 3}));
  EXPECT_EQ(Peak(RenderFrames(m, 1000)), 0);
}

TEST(Mixer, SumsChannelsAndClipsAtTheLimits) {
  Mixer m;
  for (int ch = 1; ch <= 4; ++ch) {
    Load(m, ch, Level(100, 10000));
    Play(m, ch);
  }
  // Four levels of 10000 add up to 40000, which must stop at 32767 and not wrap to a negative
  // int16_t. Index 99 is the right side of frame 49, the last one.
  const auto out = RenderFrames(m, 50);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[99], 32767);
}

TEST(Mixer, OneShotEndsWithItsSerialAndLoopsNeverEnd) {
  Mixer m;
  Load(m, 7, Level(300, 100));
  Play(m, 7, false, -1, 42);
  Load(m, 8, Level(300, 100));
  Play(m, 8, true, -1, 43);
  const auto out = RenderFrames(m, 1000);
  EXPECT_EQ(out[2 * 299], 200);
  EXPECT_EQ(out[2 * 300], 100) << "only the loop is left after frame 300";
  EXPECT_EQ(out[2 * 999], 100);
  const auto ended = Ended(m);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].player, 7);
  EXPECT_EQ(ended[0].serial, 42u);
}

TEST(Mixer, LoopPartStartsOnTheFrameAfterTheIntro) {
  Mixer m;
  Load(m, 50, Level(1000, 111));
  Load(m, 51, Level(300, 222));
  Play(m, 50, false);
  Play(m, 51, true, 50);
  // The 5000 frames cover the intro, 13 full passes of the loop part and 100 frames more, so the
  // gap check below crosses the switch and 13 loop joints.
  const auto out = RenderFrames(m, 5000);
  EXPECT_EQ(out[2 * 999], 111);
  EXPECT_EQ(out[2 * 1000], 222);
  EXPECT_EQ(out[2 * 1000 + 1], 222);
  EXPECT_EQ(out[2 * 4999], 222) << "the loop part repeats";
  for (int i = 0; i < 5000; ++i) ASSERT_NE(out[2 * i], 0) << "a gap at frame " << i;
}

TEST(Mixer, IntroEndingInsideABlockSwitchesMidBlockEvenToALowerChannel) {
  Mixer m;
  Load(m, 20, Level(77, 300));
  Load(m, 9, Level(10, 400));
  Play(m, 20);
  // The waiting channel has the lower number: a mixer visiting channels in rising order would
  // reach 9 before finding that 20 ends at frame 77.
  Play(m, 9, true, 20);
  const auto out = RenderFrames(m, 200);
  EXPECT_EQ(out[2 * 76], 300);
  EXPECT_EQ(out[2 * 77], 400);
  EXPECT_EQ(out[2 * 199], 400);
}

TEST(Mixer, StoppedIntroNeverStartsItsLoopPart) {
  Mixer m;
  Load(m, 50, Level(1000, 111));
  Load(m, 51, Level(300, 222));
  Play(m, 50);
  Play(m, 51, true, 50);
  RenderFrames(m, 500);
  ASSERT_TRUE(m.Post({MixCommand::Op::Stop, 50}));
  EXPECT_EQ(Peak(RenderFrames(m, 3000)), 0);
  // Reloading the intro does not wake the old loop part either.
  Load(m, 50, Level(10, 111));
  Play(m, 50);
  // The new intro lasts 10 frames, so a loop part still waiting on channel 50 would show up as 222
  // at frame 50.
  const auto out = RenderFrames(m, 100);
  EXPECT_EQ(out[2 * 50], 0);
}

TEST(Mixer, GainChangeGlidesAcrossOneBlockAndHoldsAfterIt) {
  Mixer m;
  Load(m, 1, Level(100000, 10000));
  Play(m, 1, true);
  // Full gain has to be in force first, so that the change below glides from 10000 down to
  // 10^(-2500/2000) of it, 562.
  RenderFrames(m, 100);
  m.SetGain(1, -2500);  // attenuation 100 - ... = 10 x 25: about 0.0562
  const auto out = RenderFrames(m, 4096);
  EXPECT_GT(out[0], 9000);
  for (int i = 1; i < 2048; ++i) ASSERT_LE(out[2 * i], out[2 * (i - 1)]) << "not monotonic at " << i;
  EXPECT_EQ(out[2 * 3000], 562);
}

TEST(Mixer, StreamRunsDryWithoutEndingAndEndsWhenDrained) {
  Mixer m;
  auto* s = new SoundStream;
  std::vector<int16_t> chunk(200, 500);
  s->Write(chunk.data(), 100);
  // The stream is still written to after the post. Ended frees any stream it receives, so the
  // mixer must not give this one back when it merely runs dry.
  ASSERT_TRUE(m.Post({MixCommand::Op::Load, kMusicPlayer, nullptr, s}));
  Play(m, kMusicPlayer, false, -1, 9);
  auto out = RenderFrames(m, 300);
  EXPECT_EQ(out[2 * 99], 500);
  EXPECT_EQ(out[2 * 100], 0);
  EXPECT_TRUE(Ended(m).empty()) << "an empty stream that may still grow has not ended";
  s->Write(chunk.data(), 100);
  s->MarkFinished();
  out = RenderFrames(m, 300);
  EXPECT_EQ(out[2 * 99], 500);
  const auto ended = Ended(m);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].serial, 9u);
}

TEST(Mixer, FreesWhatItLetsGoOfOnlyThroughNotices) {
  Mixer m;
  Load(m, 2, Level(10, 1));
  Load(m, 2, Level(10, 2));  // replaces the first
  RenderFrames(m, 1);
  MixNotice n;
  int released = 0;
  while (m.TakeNotice(n)) {
    if (n.kind == MixNotice::Kind::ReleaseClip) ++released;
    delete n.clip;
  }
  EXPECT_EQ(released, 1);
}


// The audio thread renders while the script thread loads, plays, stops and changes gains: no
// lock is taken, nothing is lost, and everything handed over comes back to be freed.
TEST(Mixer, ScriptAndAudioThreadsShareItWithoutLocks) {
  auto m = std::make_unique<Mixer>();
  constexpr int kRounds = 3000;
  // Keep ASSERT macros out of the code between here and join: an early return would destroy a
  // joinable std::thread, which terminates the program.
  std::thread audio([&m] {
    std::vector<int16_t> out(2 * 512);
    for (int i = 0; i < 4 * kRounds; ++i) m->Render(out.data(), 512);
  });
  int posted = 0, released = 0;
  MixNotice n;
  auto drain = [&] {
    while (m->TakeNotice(n)) {
      if (n.kind == MixNotice::Kind::ReleaseClip) ++released;
      delete n.clip;
    }
  };
  for (int i = 0; i < kRounds; ++i) {
    const int ch = i % kBankChannelCount;
    auto* clip = Level(64 + i % 300, 100);
    // A refused clip stays with this thread, which deletes it uncounted. Play and Stop carry no
    // clip, so ignoring their results does not upset the balance.
    if (m->Post({MixCommand::Op::Load, ch, clip})) {
      ++posted;
    } else {
      delete clip;
    }
    MixCommand play{MixCommand::Op::Play, ch};
    play.loop = (i % 3) == 0;
    m->Post(play);
    m->SetGain(ch, -25 * (i % 100));
    if (i % 7 == 0) m->Post({MixCommand::Op::Stop, (ch + 5) % kBankChannelCount});
    drain();
  }
  audio.join();
  // Whatever is still queued is applied; then every channel lets go of its clip, and each clip
  // handed over has come back exactly once.
  std::vector<int16_t> out(2 * 16);
  m->Render(out.data(), 16);
  for (int ch = 0; ch < kBankChannelCount; ++ch) ASSERT_TRUE(m->Post({MixCommand::Op::Stop, ch}));
  m->Render(out.data(), 16);
  drain();
  EXPECT_EQ(released, posted);
}

}  // namespace
}  // namespace talemill
