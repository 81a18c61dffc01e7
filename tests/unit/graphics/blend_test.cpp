#include "graphics/blend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics_test_util.h"

namespace talemill::test {
namespace {

TEST(Blend, ShiftFormEqualsTheMultiplyTableEverywhere) {
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) ASSERT_EQ(Mul(a, b), a * b / 255) << a << "*" << b;
  }
  // The byte-run blend gives the table's sum for every level.
  std::vector<uint8_t> n(256), o(256), out(256);
  for (int i = 0; i < 256; ++i) n[static_cast<size_t>(i)] = static_cast<uint8_t>(i), o[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
  for (unsigned a = 0; a < 256; ++a) {
    BlendBytes(out.data(), n.data(), o.data(), 256, a);
    // Each product is rounded down by itself, which is not the same as dividing the sum once: for
    // i = 10 and a = 20 this gives 0 + 225 = 225, where a single division gives 226.
    for (unsigned i = 0; i < 256; ++i) ASSERT_EQ(out[i], i * a / 255 + (255 - i) * (255 - a) / 255);
  }
}

const Bgr kDest{100, 150, 200};
const Bgr kSrc{40, 80, 250};

// One pixel of kSrc drawn over kDest with the given mode and alpha; Alpha sprites use mask m.
Bgr DrawOne(TransMode mode, int alpha, int mask, int additive = 0) {
  EngineState st;
  st.ScreenWidth = 4, st.ScreenHeight = 4;
  Surface dst;
  ResizeSurface(dst, 4, 4);
  SetPixel(dst, 1, 1, kDest);
  // An Alpha sprite carries its mask in the right half of its surface, so one visible pixel needs
  // a width of 2. The mask value goes into the blue byte.
  Sprite s = SolidSprite(mode == TransMode::Alpha ? 2 : 1, 1, kSrc, mode);
  if (mode == TransMode::Alpha) SetPixel(s.surface, 1, 0, Bgr{static_cast<uint8_t>(mask), 0, 0});
  s.alpha = alpha;
  s.additive = additive;
  // The key equals kSrc, so a ColorKey draw always hits it; the Copy cases show that other modes
  // pay it no heed.
  s.keyRed = 250, s.keyGreen = 80, s.keyBlue = 40;
  DrawSprite(st, s, dst, nullptr, 1, 1);
  return PixelAt(dst, 1, 1);
}

// The source weighs a and the destination 255 - a, each product rounded down: Over(40, 100, 100)
// is 15 + 60 = 75.
uint8_t Over(int s, int d, int a) { return static_cast<uint8_t>(Mul(s, a) + Mul(d, 255 - a)); }

// An alpha of -1 means no overall alpha. The mask is the weight of the destination, so mask 64
// gives the source 191, and alpha 128 on top lowers that to Mul(191, 128) = 95. Additive drawing
// scales the destination by the mask and adds the source without the mask's weight, stopping at
// 255: red is 100 + 250, cut to 255.
TEST(Blend, EveryModeFollowsTheTable) {
  struct Case {
    const char* what;
    TransMode mode;
    int alpha, mask, additive;
    Bgr want;
  } cases[] = {
      {"copy", TransMode::Copy, -1, 0, 0, kSrc},
      {"copy alpha 100", TransMode::Copy, 100, 0, 0, {Over(40, 100, 100), Over(80, 150, 100), Over(250, 200, 100)}},
      {"copy alpha 255", TransMode::Copy, 255, 0, 0, kSrc},
      {"key hit leaves the pixel", TransMode::ColorKey, -1, 0, 0, kDest},
      {"leftup: the only pixel is the key", TransMode::Leftup, 50, 0, 0, kDest},
      {"mask 0 is opaque", TransMode::Alpha, -1, 0, 0, kSrc},
      {"mask 255 is clear", TransMode::Alpha, -1, 255, 0, kDest},
      {"mask 64", TransMode::Alpha, -1, 64, 0,
       {static_cast<uint8_t>(Mul(40, 191) + Mul(100, 64)), static_cast<uint8_t>(Mul(80, 191) + Mul(150, 64)),
        static_cast<uint8_t>(Mul(250, 191) + Mul(200, 64))}},
      {"alpha 0 draws nothing", TransMode::Alpha, 0, 0, 0, kDest},
      {"mask 64 alpha 128", TransMode::Alpha, 128, 64, 0,
       {Over(40, 100, Mul(191, 128)), Over(80, 150, Mul(191, 128)), Over(250, 200, Mul(191, 128))}},
      {"additive", TransMode::Alpha, -1, 128, 1,
       {static_cast<uint8_t>(Mul(100, 128) + 40), static_cast<uint8_t>(Mul(150, 128) + 80), 255}},
      {"additive alpha", TransMode::Alpha, 100, 128, 1,
       {static_cast<uint8_t>(Mul(100, 128) + Mul(100, 40)), static_cast<uint8_t>(Mul(150, 128) + Mul(100, 80)),
        static_cast<uint8_t>(std::min(255, Mul(200, 128) + Mul(100, 250)))}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawOne(c.mode, c.alpha, c.mask, c.additive), c.want) << c.what;
}

TEST(Blend, KeysComeFromTheCornersOfTheWholeStrip) {
  EngineState st;
  st.ScreenWidth = 8, st.ScreenHeight = 2;
  // A 3-cell strip of 2 x 1 cells: the top-right pixel of the last cell is the Rightup key.
  Sprite s = SolidSprite(6, 1, Bgr{1, 2, 3}, TransMode::Rightup);
  s.cellCount = 3;
  SetPixel(s.surface, 5, 0, Bgr{9, 9, 9});
  SetPixel(s.surface, 1, 0, Bgr{9, 9, 9});  // in cell 0: keyed out by the strip's corner
  Surface dst;
  ResizeSurface(dst, 8, 2);
  DrawSprite(st, s, dst, nullptr, 0, 0);
  EXPECT_EQ(PixelAt(dst, 0, 0), (Bgr{1, 2, 3}));
  EXPECT_EQ(PixelAt(dst, 1, 0), (Bgr{0, 0, 0}));
}

TEST(Blend, CellPastTheEndIsCutAndStored) {
  EngineState st;
  st.ScreenWidth = 8, st.ScreenHeight = 2;
  Sprite s = SolidSprite(3, 1, Bgr{1, 1, 1});
  s.cellCount = 3;
  SetPixel(s.surface, 2, 0, Bgr{7, 7, 7});
  // Cells here are one pixel wide and numbered 0 to 2. Cell 5 is cut to 2, which shows the strip's
  // third pixel, and the cut number is written back into the sprite.
  s.cell = 5;
  Surface dst;
  ResizeSurface(dst, 8, 2);
  DrawSprite(st, s, dst, nullptr, 0, 0);
  EXPECT_EQ(s.cell, 2);
  EXPECT_EQ(PixelAt(dst, 0, 0), (Bgr{7, 7, 7}));
}

TEST(Blend, WritesStayInsideTheClipTheScreenAndTheTarget) {
  EngineState st;
  st.ScreenWidth = 100, st.ScreenHeight = 100;  // larger than the target
  Surface dst;
  ResizeSurface(dst, 4, 4);
  Sprite s = SolidSprite(10, 10, Bgr{5, 5, 5});
  // The sprite covers -3 to 6 both ways and so the whole target. Since the screen is larger than
  // the target, clipping to the screen alone would write past the surface.
  DrawSprite(st, s, dst, nullptr, -3, -3);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(dst, x, y), (Bgr{5, 5, 5}));
  }
  Surface small;
  ResizeSurface(small, 4, 4);
  // The right and bottom edges belong to the clip: (2, 2) is drawn and (3, 3) is not.
  const Rect clip{1, 1, 2, 2};
  DrawSprite(st, s, small, &clip, 0, 0);
  EXPECT_EQ(PixelAt(small, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(PixelAt(small, 2, 2), (Bgr{5, 5, 5}));
  EXPECT_EQ(PixelAt(small, 3, 3), (Bgr{0, 0, 0}));
}

TEST(Blend, PositionsAtTheEndsOfTheIntRangeDrawNothing) {
  EngineState st;
  st.ScreenWidth = 4, st.ScreenHeight = 4;
  Surface dst;
  ResizeSurface(dst, 4, 4);
  Sprite s = SolidSprite(10, 10, Bgr{5, 5, 5});
  // Adding the sprite's width to the largest int would overflow, so clipping has to cope with
  // that. The lowest int is spelled as a subtraction because 2147483648 does not fit an int.
  for (int pos : {2147483647, 2147483600, -2147483647 - 1}) DrawSprite(st, s, dst, nullptr, pos, pos);
  EXPECT_EQ(PixelAt(dst, 0, 0), (Bgr{0, 0, 0}));
}

TEST(Blend, EightBitSpritesKeyOnTheIndex) {
  EngineState st;
  st.ScreenWidth = 4, st.ScreenHeight = 1;
  Sprite s;
  ResizeSurface(s.surface, 2, 1, 8);
  s.surface.palette[0] = 0x112233;
  s.surface.palette[1] = 0x112233;  // same colour, other index
  s.surface.Row(0)[0] = 0;
  s.surface.Row(0)[1] = 1;
  // The key is index 0, from the top-left pixel. Index 1 has the same colour but must still be
  // drawn; comparing colours would lose it.
  s.transMode = TransMode::Leftup;
  Surface dst;
  ResizeSurface(dst, 4, 1);
  DrawSprite(st, s, dst, nullptr, 0, 0);
  EXPECT_EQ(PixelAt(dst, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(PixelAt(dst, 1, 0), (Bgr{0x33, 0x22, 0x11}));
}

TEST(Blend, FiltersInvertAndTint) {
  GraphicsState g;
  Surface s;
  ResizeSurface(s, 1, 1);
  const Rect all{0, 0, 0, 0};
  auto run = [&](int nega, bool mono) {
    // The filters work in place, so each run has to put the starting pixel back.
    SetPixel(s, 0, 0, Bgr{30, 60, 90});
    g.negaMode = nega;
    g.monocroOn = mono;
    g.monocroRed = 255, g.monocroGreen = 128, g.monocroBlue = 0;
    ApplyColourFilters(g, s, all);
    return PixelAt(s, 0, 0);
  };
  EXPECT_EQ(run(1, false), (Bgr{225, 195, 165}));
  // The grey of this pixel is 60, and each tint scales it: blue 0, green Mul(60, 128) = 30, red
  // 60.
  EXPECT_EQ(run(0, true), (Bgr{0, Mul(60, 128), 60}));
  // nega 1 then monochrome: grey of the inverted pixel is 195.
  EXPECT_EQ(run(1, true), (Bgr{0, Mul(195, 128), 195}));
  // monochrome then inverted.
  EXPECT_EQ(run(2, true), (Bgr{255, static_cast<uint8_t>(255 - Mul(60, 128)), 195}));
}

}  // namespace
}  // namespace talemill::test

namespace talemill::test {
namespace {

// The vector paths against the table, on pseudo-random pixels and masks with runs of 0 and 255:
// short runs (every block mixed) and runs longer than the widest block (wholly clear and wholly
// opaque blocks of every width).
TEST(Blend, VectorPathsGiveTheTablesBytes) {
  uint32_t seed = 12345;
  // Takes bits 16 to 23 of the state, because the low bits of such a generator repeat after short
  // periods.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint8_t>(seed >> 16); };
  // An odd count, so blocks of an even number of pixels cannot cover the row exactly.
  const int n = 203;
  std::vector<uint8_t> src(n * 3), mask(n * 3), dst(n * 3);
  for (int round = 0; round < 40; ++round) {
    // The first 20 rounds use runs of 9 pixels, the others runs of 57 to 76.
    const int run = round < 20 ? 9 : 37 + round;
    for (int i = 0; i < n; ++i) {
      // Kinds 0 and 1 are wholly opaque and wholly clear runs, 2 and 3 random masks. Adding the
      // round shifts which kind comes first.
      const int kind = (i / run + round) % 4;
      const uint8_t m = kind == 0 ? 0 : kind == 1 ? 255 : next();
      mask[i * 3] = mask[i * 3 + 1] = mask[i * 3 + 2] = m;
      if (kind == 3) mask[i * 3 + 1] = next();  // only the blue byte counts
      for (int c = 0; c < 3; ++c) src[i * 3 + c] = next(), dst[i * 3 + c] = next();
    }
    std::vector<uint8_t> want = dst, got = dst;
    for (int i = 0; i < n * 3; ++i) {
      const unsigned m = mask[(i / 3) * 3];
      want[i] = static_cast<uint8_t>(Mul(src[i], 255 - m) + Mul(dst[i], m));
    }
    // AlphaBlocks may stop short of n and returns the number of pixels it did, so only those are
    // compared.
    const int done = AlphaBlocks(got.data(), src.data(), mask.data(), n);
    ASSERT_EQ(std::vector<uint8_t>(want.begin(), want.begin() + done * 3),
              std::vector<uint8_t>(got.begin(), got.begin() + done * 3));

    const int parity = round & 1;
    const unsigned level = next();
    std::vector<uint8_t> fadeWant = dst, fadeGot = dst;
    // Every second byte, starting at parity, becomes a blend of src and mask, the latter serving
    // here as a second picture. The bytes between keep their dst values, and comparing the whole
    // buffers shows they were left alone.
    for (int i = parity; i < n * 3; i += 2) fadeWant[i] = static_cast<uint8_t>(Mul(src[i], level) + Mul(mask[i], 255 - level));
    FadeAlternateBytes(src.data(), mask.data(), fadeGot.data(), n * 3, parity, level);
    ASSERT_EQ(fadeWant, fadeGot);
  }
}

// Every source byte, destination byte and mask value through the vector blend: its division
// by 255 is a different form from the table's, so it is checked on every product.
TEST(Blend, VectorBlendMatchesTheTableForEveryByteAndMask) {
  const int n = 256 * 256;  // one pixel per (source, destination) pair
  std::vector<uint8_t> src(n * 3), dst(n * 3), mask(n * 3);
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) src[i * 3 + c] = static_cast<uint8_t>(i >> 8), dst[i * 3 + c] = static_cast<uint8_t>(i + c);
  }
  for (unsigned m = 1; m < 255; ++m) {
    std::fill(mask.begin(), mask.end(), static_cast<uint8_t>(m));
    mask[0] = 0;  // no block of the row is wholly one kind: all take the blend
    std::vector<uint8_t> got = dst;
    const int done = AlphaBlocks(got.data(), src.data(), mask.data(), n);
    for (int i = 3; i < done * 3; ++i) {
      ASSERT_EQ(got[i], Mul(src[i], 255 - m) + Mul(dst[i], m)) << "mask " << m << " byte " << i;
    }
    ASSERT_TRUE(std::equal(got.begin() + done * 3, got.end(), dst.begin() + done * 3));
  }
}

}  // namespace
}  // namespace talemill::test
