/*
 * Runs transitions from an old picture to a new one and checks what is left on the screen surface,
 * in the dirty region and on the clock. The fixture paints the old colour on the screen and the
 * new one on the composition, so a pixel's colour tells how far an effect has come. Sleeping only
 * moves the test clock, so durations can be compared as plain numbers. Shaking, the white flash
 * and a single cross-fade step are called directly instead of through RunEffect.
 */
#include "graphics/effects.h"

#include <gtest/gtest.h>

#include "core/exit.h"
#include "graphics/blend.h"
#include "graphics/effect_steps.h"
#include "graphics_test_util.h"

namespace talemill::test {
namespace {

const Bgr kOld{10, 20, 30}, kNew{200, 150, 100};

struct EffectFixture : GraphicsFixture {
  EffectFixture() : GraphicsFixture(64, 48) {
    // The hex colours have red first: 0x1E140A is kOld with blue 10, and 0x6496C8 is kNew with
    // blue 200. They must match, or ScreenIs compares with the wrong picture.
    FillSurface(st.graphics.screen.surface, 0x1E140A);
    FillSurface(st.graphics.composition.surface, 0x6496C8);
  }
  bool ScreenIs(Bgr c, const Rect& r) {
    // Both edges are included, as in the dirty region, so the last row and column are checked too.
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) {
        if (!(PixelAt(st.graphics.screen.surface, x, y) == c)) return false;
      }
    }
    return true;
  }
};

TEST(Effects, EveryBuiltInEffectEndsOnTheNewPicture) {
  // 15 and 18 are left out because they need a mask file, and 16 because it ends on the old
  // picture.
  const int types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17};
  for (int type : types) {
    EffectFixture f;
    const Rect all = WholeScreen(f.st);
    RunEffect(f.st, type, 300, {}, &all);
    EXPECT_TRUE(f.ScreenIs(kNew, all)) << "type " << type;
    EXPECT_TRUE(f.st.graphics.dirty.IsZero()) << "type " << type;
    EXPECT_GT(f.clock.presents, 0) << "type " << type;
  }
}

TEST(Effects, MosaicOutAndHoldKeepTheOldPictureAndLeaveTheScreenDirty) {
  for (int type : {16, 90}) {
    EffectFixture f;
    const Rect all = WholeScreen(f.st);
    RunEffect(f.st, type, 300, {}, &all);
    EXPECT_TRUE(f.ScreenIs(kOld, all)) << "type " << type;
    // The region stays dirty up to column 64 - 1 = 63, so the new picture is still waiting to be
    // shown.
    EXPECT_EQ(f.st.graphics.dirty.right, 63) << "type " << type;
  }
}

TEST(Effects, OnlyTheRectangleChanges) {
  EffectFixture f;
  const Rect r{8, 8, 20, 30};
  RunEffect(f.st, 10, 200, {}, &r);
  EXPECT_TRUE(f.ScreenIs(kNew, r));
  // The composition holds the new colour everywhere, so an effect that drew outside r would show
  // in these side strips.
  EXPECT_TRUE(f.ScreenIs(kOld, Rect{0, 0, 7, 47}));
  EXPECT_TRUE(f.ScreenIs(kOld, Rect{21, 0, 63, 47}));
}

TEST(Effects, CrossFadeIsPacedByLevelsOnThePlatformClock) {
  EffectFixture f;
  const Rect all = WholeScreen(f.st);
  RunEffect(f.st, 10, 1000, {}, &all);
  // Frames that cost nothing sleep 1000 / 256 = 3 ms for each of the 254 levels after the
  // first, then the 30 ms blank.
  EXPECT_EQ(f.clock.now, 254u * 3 + 30);
}

TEST(Effects, CrossFadeFrameBlendsAlternateBytes) {
  Surface fresh, old, out;
  for (Surface* s : {&fresh, &old, &out}) ResizeSurface(*s, 2, 1);
  FillSurface(fresh, 0xFFFFFF);
  FillSurface(out, 0x000000);
  const Rect r{0, 0, 1, 0};
  // Phase 1 writes the odd bytes and phase 0 the even ones, counted along the row and not per
  // pixel. White over black at level 128 gives 128. The second call adds 64 to the even bytes and
  // must leave the 128s alone.
  CrossFadeStep(fresh, old, out, r, 1, 128);
  const uint8_t* p = out.Row(0);
  EXPECT_EQ(std::vector<int>(p, p + 6), (std::vector<int>{0, 128, 0, 128, 0, 128}));
  CrossFadeStep(fresh, old, out, r, 0, 64);
  EXPECT_EQ(std::vector<int>(p, p + 6), (std::vector<int>{64, 128, 64, 128, 64, 128}));
}

TEST(Effects, ZeroDurationsFinishAtOnce) {
  for (int type : {2, 6, 10, 11, 16, 17, 90}) {
    EffectFixture f;
    const Rect all = WholeScreen(f.st);
    RunEffect(f.st, type, 0, {}, &all);
    EXPECT_LE(f.clock.now, 200u) << "type " << type;
  }
  EffectFixture f;
  // Speed 1 halves durations in whole numbers, so a duration of 1 also reaches the effect as 0,
  // which must not be divided by.
  f.st.graphics.effectSpeed = 1;  // 1 / 2 = 0
  const Rect all = WholeScreen(f.st);
  RunEffect(f.st, 10, 1, {}, &all);
  EXPECT_TRUE(f.ScreenIs(kNew, all));
}

TEST(Effects, InstantSpeedNeedsNoMaskAndTypeZeroShowsNothing) {
  EffectFixture f;
  const Rect all = WholeScreen(f.st);
  RunEffect(f.st, 0, 100, {}, &all);
  EXPECT_TRUE(f.ScreenIs(kOld, all));
  f.st.graphics.effectSpeed = 2;
  // Speed 2 skips the effect before its mask is needed, so type 15 works here without a file. The
  // clock stays below 10 ms, so the 30 ms blank is skipped as well.
  RunEffect(f.st, 15, 1000, {}, &all);
  EXPECT_TRUE(f.ScreenIs(kNew, all));
  EXPECT_LT(f.clock.now, 10u);
}

TEST(Effects, UndefinedAndUnknownTypesStop) {
  for (int type : {-1, 19, 50}) {
    EffectFixture f;
    const Rect all = WholeScreen(f.st);
    EXPECT_THROW(RunEffect(f.st, type, 100, {}, &all), EngineExit) << type;
  }
  EffectFixture f;
  const Rect all = WholeScreen(f.st);
  EXPECT_THROW(RunEffect(f.st, 18, 100, {}, &all), EngineExit) << "mask wipe without a mask";
}

TEST(Effects, ShakingEndsOnTheUnmovedScreen) {
  EffectFixture f;
  Quake(f.st, 2, 1000);
  // The last surface presented must be the screen itself and not a shifted picture.
  EXPECT_EQ(f.clock.shown, &f.st.graphics.screen.surface);
  EXPECT_GE(f.clock.now, 1000u);
  const uint64_t before = f.clock.now;
  // A swing count of 0 or a duration of 0 returns without using any time.
  QuakeSwing(f.st, true, 0, 1000);  // no swings: nothing to do
  QuakeSwing(f.st, false, 3, 0);
  EXPECT_EQ(f.clock.now, before);
  QuakeSwing(f.st, true, 2, 320);
  EXPECT_EQ(f.clock.shown, &f.st.graphics.screen.surface);
}

TEST(Effects, FlushOutEndsWhite) {
  EffectFixture f;
  FlushOut(f.st, 270);
  EXPECT_TRUE(f.ScreenIs(Bgr{255, 255, 255}, WholeScreen(f.st)));
  // The background turns white along with the screen, so a later composition starts from white
  // too.
  EXPECT_EQ(PixelAt(f.st.graphics.background.surface, 3, 3), (Bgr{255, 255, 255}));
}

}  // namespace
}  // namespace talemill::test
