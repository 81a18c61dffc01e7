// Frame-by-frame pacing of the cross-fade and the two mask wipes: each frame's advance comes
// from the time that frame took, and a frame too quick for one step sleeps out a step's share
// of the duration. The expected frames are worked out here from those rules, step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/effects.h"
#include "graphics_test_util.h"
#include "test_support.h"

namespace talemill::test {
namespace {

constexpr int kBlankMs = 30;  // the default effect blank after a timed effect

// A clock on which drawing a frame to the window takes `frameMs`; each frame's time and what
// it showed at the watched pixel are kept.
class FrameClock : public ClockPlatform {
 public:
  int frameMs = 0;
  const Surface* screen = nullptr;
  int watchX = 0;
  std::vector<uint64_t> frameTimes;
  std::vector<std::vector<uint8_t>> frameBytes;  // the watched pixel's row bytes (B, G, R, ...)
  void Present(int, int, int, int) override {
    frameTimes.push_back(now);
    const uint8_t* row = screen->Row(0);
    frameBytes.emplace_back(row, row + screen->width * 3);
    now += static_cast<uint64_t>(frameMs);
  }
};

struct PacingFixture {
  FrameClock clock;
  EngineState st;
  std::string dir;
  PacingFixture(int width, int frameMs) {
    st.ScreenWidth = width;
    st.ScreenHeight = 2;
    st.platform = &clock;
    InitGraphics(st);
    clock.frameMs = frameMs;
    clock.screen = &st.graphics.screen.surface;
    FillSurface(st.graphics.screen.surface, 0x000000);       // old picture: black
    FillSurface(st.graphics.composition.surface, 0xFFFFFF);  // new picture: white
    dir = MakeTestDir(std::string("graphics_pacing/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    st.shell.gameDir = dir;
  }
  // A mask one pixel high whose value (blue byte) at x is x.
  void PutRampMask(int width) {
    std::vector<Bgr> px;
    for (int x = 0; x < width; ++x) px.push_back(Bgr{static_cast<uint8_t>(x), 0, 0});
    WriteFile(dir + "/ramp.bmp", MakeBmp(width, 1, 24, {}, {BgrRow(px)}));
  }
};

struct Expected {
  std::vector<uint64_t> times;  // when each frame (and the finish) was drawn
  std::vector<int> levels;      // the level of each effect frame
  uint64_t end = 0;             // the clock when the effect returns
};

// step = e x 256 / duration; a step of 0 sleeps duration / 256 - e and counts as 1; the level
// stops at 255, and the frame at 255 is drawn.
Expected CrossFadeModel(int duration, int frameMs) {
  Expected x;
  int64_t t = 0, a = 1;
  for (;;) {
    const int64_t start = t;
    x.times.push_back(static_cast<uint64_t>(t));
    x.levels.push_back(static_cast<int>(a));
    t += frameMs;
    if (a == 255) break;
    const int64_t e = t - start;
    int64_t step = e * 256 / duration;
    if (step == 0) {
      t += std::max<int64_t>(0, duration / 256 - e);
      step = 1;
    }
    a = std::min<int64_t>(a + step, 255);
  }
  x.times.push_back(static_cast<uint64_t>(t));  // the finish
  x.end = static_cast<uint64_t>(t + frameMs + kBlankMs);
  return x;
}

// u = e / (duration / 256, at least 1); u of 0 sleeps duration / 256 - e and counts as 1;
// frames go on while the threshold is below 255.
Expected MaskWipeModel(int duration, int frameMs) {
  Expected x;
  int64_t t = 0, threshold = 1;
  const int64_t unit = std::max(duration / 256, 1);
  while (threshold < 255) {
    const int64_t start = t;
    x.times.push_back(static_cast<uint64_t>(t));
    x.levels.push_back(static_cast<int>(threshold));
    t += frameMs;
    const int64_t e = t - start;
    int64_t u = e / unit;
    if (u == 0) {
      t += std::max<int64_t>(0, duration / 256 - e);
      u = 1;
    }
    threshold += u;
  }
  x.times.push_back(static_cast<uint64_t>(t));
  x.end = static_cast<uint64_t>(t + frameMs + kBlankMs);
  return x;
}

// w = e x 512 / duration; w of 0 sleeps duration / 512 - e and counts as 1; frames go on
// while the level is at most 511.
Expected SoftMaskWipeModel(int duration, int frameMs) {
  Expected x;
  int64_t t = 0, level = 1;
  while (level <= 511) {
    const int64_t start = t;
    x.times.push_back(static_cast<uint64_t>(t));
    x.levels.push_back(static_cast<int>(level));
    t += frameMs;
    const int64_t e = t - start;
    int64_t w = e * 512 / duration;
    if (w == 0) {
      t += std::max<int64_t>(0, duration / 512 - e);
      w = 1;
    }
    level += w;
  }
  x.times.push_back(static_cast<uint64_t>(t));
  x.end = static_cast<uint64_t>(t + frameMs + kBlankMs);
  return x;
}

struct PacingCase {
  int duration, frameMs;
};

const PacingCase kCases[] = {{700, 0}, {700, 1}, {700, 5}, {1000, 3}, {256, 1}, {100, 0}, {300, 20}, {2000, 40}};

std::string Describe(const PacingCase& c) {
  return "duration " + std::to_string(c.duration) + " frame " + std::to_string(c.frameMs) + " ms";
}

TEST(EffectPacing, ASevenHundredMillisecondCrossFadeTakesTwoMillisecondsALevel) {
  // 700 / 256 = 2 ms a level on a clock where drawing costs nothing: 254 steps, then the blank.
  PacingFixture f(8, 0);
  const Rect all = WholeScreen(f.st);
  RunEffect(f.st, 10, 700, {}, &all);
  EXPECT_EQ(f.clock.frameTimes.size(), 256u);  // levels 1 ... 255 and the finish
  EXPECT_EQ(f.clock.now, 254u * 2 + 30);
}

TEST(EffectPacing, CrossFadeStepsByTheTimeEachFrameTook) {
  for (const PacingCase& c : kCases) {
    PacingFixture f(8, c.frameMs);
    const Rect all = WholeScreen(f.st);
    RunEffect(f.st, 10, c.duration, {}, &all);
    const Expected x = CrossFadeModel(c.duration, c.frameMs);
    ASSERT_EQ(f.clock.frameTimes, x.times) << Describe(c);
    EXPECT_EQ(f.clock.now, x.end) << Describe(c);
    // White over black: a byte blended at level a is mul(255, a) = a. Frame k blends the odd
    // bytes when k is even and the even bytes when k is odd.
    for (size_t k = 0; k < x.levels.size(); ++k) {
      const size_t byte = k % 2 == 0 ? 1 : 0;
      ASSERT_EQ(f.clock.frameBytes[k][byte], x.levels[k]) << Describe(c) << " frame " << k;
    }
  }
}

TEST(EffectPacing, MaskWipeRaisesItsThresholdByTheFrameTime) {
  for (const PacingCase& c : kCases) {
    PacingFixture f(256, c.frameMs);
    f.PutRampMask(256);
    const Rect all = WholeScreen(f.st);
    RunEffect(f.st, 15, c.duration, "ramp.bmp", &all);
    const Expected x = MaskWipeModel(c.duration, c.frameMs);
    ASSERT_EQ(f.clock.frameTimes, x.times) << Describe(c);
    EXPECT_EQ(f.clock.now, x.end) << Describe(c);
    // Pixel x (mask value x) is new once the threshold has reached x.
    for (size_t k = 0; k < x.levels.size(); ++k) {
      const std::vector<uint8_t>& row = f.clock.frameBytes[k];
      for (int px = 0; px < 256; ++px) {
        ASSERT_EQ(row[static_cast<size_t>(px) * 3], px <= x.levels[k] ? 255 : 0)
            << Describe(c) << " frame " << k << " pixel " << px;
      }
    }
  }
}

TEST(EffectPacing, SoftMaskWipeRaisesItsLevelByTheFrameTime) {
  for (const PacingCase& c : kCases) {
    PacingFixture f(256, c.frameMs);
    f.PutRampMask(256);
    const Rect all = WholeScreen(f.st);
    RunEffect(f.st, 18, c.duration, "ramp.bmp", &all);
    const Expected x = SoftMaskWipeModel(c.duration, c.frameMs);
    ASSERT_EQ(f.clock.frameTimes, x.times) << Describe(c);
    EXPECT_EQ(f.clock.now, x.end) << Describe(c);
    // Pixel x at level L: d = L - x; white from d = 255 on, mul(255, d) = d between, black below.
    for (size_t k = 0; k < x.levels.size(); ++k) {
      const std::vector<uint8_t>& row = f.clock.frameBytes[k];
      for (int px : {0, 100, 255}) {
        const int d = x.levels[k] - px;
        const int want = d >= 255 ? 255 : std::max(d, 0);
        ASSERT_EQ(row[static_cast<size_t>(px) * 3], want) << Describe(c) << " frame " << k << " pixel " << px;
      }
    }
  }
}

}  // namespace
}  // namespace talemill::test
