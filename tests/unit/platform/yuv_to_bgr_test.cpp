// The movie frames' own YUV to BGR conversion: the vector loops give the plain loop's pixels at
// any size (rows' tails, an odd last row, padded planes, bottom-up rows), and both give the usual
// standard-definition colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/yuv_to_bgr.h"

namespace talemill::test {
namespace {

using platform::YuvPicture;

struct Planes {
  int width, height;
  std::vector<uint8_t> y, u, v;
  int strideY, strideC;
  Planes(int w, int h, uint32_t seed) : width(w), height(h), strideY(w + 13), strideC((w + 1) / 2 + 7) {
    y.resize(static_cast<size_t>(strideY) * h);
    u.resize(static_cast<size_t>(strideC) * ((h + 1) / 2));
    v.resize(u.size());
    for (auto* plane : {&y, &u, &v}) {
      for (uint8_t& b : *plane) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
      }
    }
  }
  YuvPicture Picture() const { return {{y.data(), u.data(), v.data()}, {strideY, strideC, strideC}, width, height}; }
};

// Rows of 3 * width bytes, written bottom-up as the screen's surfaces are; empty when this
// processor lacks the loop.
std::vector<uint8_t> Convert(const Planes& p, platform::YuvLoop loop) {
  std::vector<uint8_t> out(static_cast<size_t>(3 * p.width) * p.height, 0xAB);
  uint8_t* lastRow = out.data() + static_cast<size_t>(3 * p.width) * (p.height - 1);
  if (!platform::YuvToBgrWith(loop, p.Picture(), lastRow, -3 * p.width)) return {};
  return out;
}

constexpr platform::YuvLoop kLoops[] = {platform::YuvLoop::kPlain, platform::YuvLoop::kAvx2, platform::YuvLoop::kAvx512};

TEST(YuvToBgr, TheVectorLoopsGiveThePlainLoopsPixels) {
  const std::vector<std::pair<int, int>> sizes = {{640, 480}, {70, 9}, {33, 3}, {32, 1}, {1, 1},
                                                  {31, 2},   {97, 5}, {64, 2}, {130, 3}, {200, 4}};
  int ran = 0;
  for (const auto& [w, h] : sizes) {
    const Planes p(w, h, static_cast<uint32_t>(w * 1000 + h));
    const std::vector<uint8_t> plain = Convert(p, platform::YuvLoop::kPlain);
    for (platform::YuvLoop loop : {platform::YuvLoop::kAvx2, platform::YuvLoop::kAvx512}) {
      const std::vector<uint8_t> vector = Convert(p, loop);
      if (vector.empty()) continue;
      EXPECT_EQ(vector, plain) << w << "x" << h << " loop " << static_cast<int>(loop);
      ++ran;
    }
  }
  if (ran == 0) GTEST_SKIP() << "this processor has no AVX2";
}

TEST(YuvToBgr, GivesTheStandardColoursBottomUp) {
  Planes p(64, 4, 1);
  for (int row = 0; row < p.height; ++row) {
    for (int x = 0; x < p.width; ++x) p.y[static_cast<size_t>(row * p.strideY + x)] = static_cast<uint8_t>(row < 2 ? 235 : 16);
  }
  std::fill(p.u.begin(), p.u.end(), 128);
  std::fill(p.v.begin(), p.v.end(), 128);
  for (platform::YuvLoop loop : kLoops) {
    const std::vector<uint8_t> out = Convert(p, loop);
    if (out.empty()) continue;
    // The picture's top rows (white) come last in memory.
    EXPECT_EQ(out.back(), 255) << static_cast<int>(loop);
    EXPECT_EQ(out.front(), 0) << static_cast<int>(loop);
  }
  // Any colour lands within a level or two of the standard's formula.
  const Planes random(64, 8, 7);
  const std::vector<uint8_t> out = Convert(random, platform::YuvLoop::kPlain);
  for (int row = 0; row < random.height; ++row) {
    for (int x = 0; x < random.width; ++x) {
      const double y = 1.164 * (random.y[static_cast<size_t>(row * random.strideY + x)] - 16);
      const size_t c = static_cast<size_t>((row / 2) * random.strideC + x / 2);
      const double u = random.u[c] - 128.0, v = random.v[c] - 128.0;
      const double want[3] = {y + 2.018 * u, y - 0.391 * u - 0.813 * v, y + 1.596 * v};
      const uint8_t* got = out.data() + static_cast<size_t>(3 * random.width) * (random.height - 1 - row) + 3 * x;
      for (int ch = 0; ch < 3; ++ch) {
        EXPECT_NEAR(got[ch], std::clamp(want[ch], 0.0, 255.0), 1.5) << x << "," << row << " channel " << ch;
      }
    }
  }
}

}  // namespace
}  // namespace talemill::test
