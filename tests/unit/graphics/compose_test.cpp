/*
 * Builds small scenes straight in the graphics state, composes them and compares single pixels or
 * whole surfaces. Most tests fill numbered slots through PutSprite and PutCharacter, then read a
 * pixel with Composed, which recomposes the whole screen first, so a state change shows at the
 * next read. Others call Compose with a rectangle, grow the dirty region with AddDirty, or move
 * the fixture's clock by hand and let AdvanceAnimations pick the cell. Rectangles include their
 * right and bottom edges.
 */
#include "graphics/compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/blend.h"
#include "graphics_test_util.h"

namespace talemill::test {
namespace {

// Channels run blue, green, red, so kA is red, kB green and kC blue. kBack and kB must match the
// 0x0A0A0A and 0x00C800 fills used as backgrounds below.
const Bgr kBack{10, 10, 10}, kA{0, 0, 200}, kB{0, 200, 0}, kC{200, 0, 0};

// Overwrites the slot directly and marks nothing dirty, so the sprite shows only after a
// composition. The sprite is moved in: later changes must go through the slot.
void PutSprite(EngineState& st, int n, Sprite s, int x, int y) {
  SpriteSlot& slot = st.graphics.slots[static_cast<size_t>(n)];
  slot.sprite = std::move(s);
  slot.tag = "test";
  slot.visible = true;
  slot.x = x, slot.y = y;
}

// Index 0 is the character l, 1 is c and 2 is r. Unlike PutSprite, no visible flag is set.
void PutCharacter(EngineState& st, int p, Sprite s, int x, int y) {
  Character& c = st.graphics.characters[static_cast<size_t>(p)];
  c.sprite = std::move(s);
  c.tag = "test";
  c.x = x, c.y = y;
}

// Reads the composition surface, not the screen surface, which a plain Compose is not expected to
// update here.
Bgr Composed(EngineState& st, int x, int y) {
  Compose(st, nullptr);
  return PixelAt(st.graphics.composition.surface, x, y);
}

// An Alpha sprite whose mask is a soft diagonal ramp, so rows hold clear, opaque and partly
// clear runs.
Sprite RampSprite(int w, int h, int seed) {
  Sprite s;
  ResizeSurface(s.surface, w * 2, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SetPixel(s.surface, x, y, Bgr{static_cast<uint8_t>(x * 5 + seed), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(seed * 40)});
      // Mask 0 is opaque and 255 clear. With w = 90 the mask is 0 up to x + y = 45, climbs by 20 a
      // pixel to 240 at 57, and is clamped to 255 from 58 on: opaque at the top left, clear at the
      // bottom right.
      const uint8_t m = static_cast<uint8_t>(std::clamp((x + y - w / 2) * 20, 0, 255));
      SetPixel(s.surface, w + x, y, Bgr{m, m, m});
    }
  }
  s.transMode = TransMode::Alpha;
  s.tag = "test";
  return s;
}

// The screen is composed band by band; a composition of the whole screen must give the same
// bytes as one made a row at a time, whatever straddles the bands' edges.
TEST(Compose, BandsGiveTheSameBytesAsRowByRow) {
  GraphicsFixture f(160, 200);
  EngineState& st = f.st;
  Surface& bg = st.graphics.background.surface;
  for (int y = 0; y < bg.height; ++y) {
    for (int x = 0; x < bg.width; ++x) SetPixel(bg, x, y, Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77});
  }
  PutSprite(st, 3, RampSprite(90, 150, 1), 10, 20);
  PutSprite(st, 600, RampSprite(40, 70, 2), 100, 55);
  PutCharacter(st, 1, RampSprite(70, 190, 3), 40, 5);
  PutSprite(st, 8, SolidSprite(30, 30, kA, TransMode::Leftup), 120, 150);
  Sprite2Slot& turned = st.graphics.sprites2[4];
  turned.sprite = RampSprite(60, 80, 4);
  turned.tag = "test";
  turned.visible = true;
  turned.centreX = 80, turned.centreY = 128;  // across the edge of two bands
  turned.scaleX = 150, turned.scaleY = 120;
  turned.rotation = -30;
  // Tinting at these levels is not idempotent, since the grey of a tinted pixel is darker than
  // before, so a row filtered twice would differ.
  st.graphics.monocroOn = true;
  st.graphics.monocroRed = 255, st.graphics.monocroGreen = 200, st.graphics.monocroBlue = 100;

  Compose(st, nullptr);
  const std::vector<uint8_t> whole = st.graphics.composition.surface.pixels;
  // Wiped so that a row the second pass fails to write cannot match through bytes left by the
  // first.
  FillSurface(st.graphics.composition.surface, 0);
  for (int y = 0; y < 200; ++y) {
    const Rect row{0, y, 159, y};
    Compose(st, &row);
  }
  EXPECT_TRUE(st.graphics.composition.surface.pixels == whole);
}

TEST(Compose, DirtyRegionGrowsAndStaysOnTheScreen) {
  GraphicsFixture f(64, 48);
  AddDirty(f.st, 10, 10, 20, 20);
  // The union with the first rectangle is -5, 10, 30, 100. Cut to the 64 x 48 screen, the left
  // edge becomes 0 and the bottom 47, the last row.
  AddDirty(f.st, -5, 15, 30, 100);
  const Rect d = f.st.graphics.dirty;
  EXPECT_EQ(d.left, 0);
  EXPECT_EQ(d.top, 10);
  EXPECT_EQ(d.right, 30);
  EXPECT_EQ(d.bottom, 47);
}

TEST(Compose, LowerNumbersAndHumanzDecideWhatIsOnTop) {
  GraphicsFixture f(16, 16);
  EngineState& st = f.st;
  FillSurface(st.graphics.background.surface, 0x0A0A0A);
  PutSprite(st, 5, SolidSprite(4, 4, kA), 0, 0);
  PutSprite(st, 700, SolidSprite(4, 4, kB), 0, 0);
  PutCharacter(st, 0, SolidSprite(4, 4, kC), 0, 0);
  EXPECT_EQ(Composed(st, 1, 1), kA);  // sprite 5 above the character, the character above 700
  st.graphics.humanz = 0;
  st.graphics.slots[5].x = 8;
  EXPECT_EQ(Composed(st, 1, 1), kC);
  EXPECT_EQ(Composed(st, 9, 1), kA);
  st.graphics.characters[0].x = 8;
  st.graphics.humanz = 499;
  EXPECT_EQ(Composed(st, 9, 1), kA);
  // Sprites numbered above humanz lie under the characters: 5 is over the character at 499 but
  // under it at 4. The character now stands at x = 8, which leaves sprite 700 in view at x = 0.
  st.graphics.humanz = 4;
  EXPECT_EQ(Composed(st, 9, 1), kC);
  EXPECT_EQ(Composed(st, 1, 1), kB);
  EXPECT_EQ(Composed(st, 14, 14), kBack);
}

TEST(Compose, CharacterOrderPutsTheFirstLetterOnTop) {
  GraphicsFixture f(16, 16);
  EngineState& st = f.st;
  PutCharacter(st, 0, SolidSprite(4, 4, kA), 0, 0);
  PutCharacter(st, 1, SolidSprite(4, 4, kB), 0, 0);
  PutCharacter(st, 2, SolidSprite(4, 4, kC), 0, 0);
  EXPECT_EQ(Composed(st, 0, 0), kC);  // l, c, r: r on top
  st.graphics.humanOrder = "LCR";
  EXPECT_EQ(Composed(st, 0, 0), kA);
  st.graphics.humanOrder = "cr";  // l is not drawn at all
  st.graphics.characters[1].x = 8;
  EXPECT_EQ(Composed(st, 9, 0), kB);
  EXPECT_EQ(Composed(st, 0, 0), kC);
  st.graphics.characters[2].x = 8;
  st.graphics.characters[1].x = 0;
  EXPECT_EQ(Composed(st, 0, 0), kB);
  // Only l is left at x = 0, and the order "cr" does not name it, so the black background shows.
  // Before this, c or r covered that spot and would have hidden l anyway.
  st.graphics.characters[1].x = 8;
  EXPECT_EQ(Composed(st, 0, 0), (Bgr{0, 0, 0}));
}

TEST(Compose, HiddenRangesAndAllHidden) {
  GraphicsFixture f(8, 8);
  EngineState& st = f.st;
  PutSprite(st, 10, SolidSprite(2, 2, kA), 0, 0);
  PutSprite(st, 30, SolidSprite(2, 2, kB), 0, 0);
  PutCharacter(st, 1, SolidSprite(2, 2, kC), 4, 4);
  // Sprite 10 sits on the low end of the range, which is itself hidden, so sprite 30 beneath it
  // shows.
  st.graphics.hideLow = 10, st.graphics.hideHigh = 20;
  EXPECT_EQ(Composed(st, 0, 0), kB);
  // Hides the characters as well, until charactersStay exempts them.
  st.graphics.allSpritesHidden = true;
  EXPECT_EQ(Composed(st, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(Composed(st, 4, 4), (Bgr{0, 0, 0}));
  st.graphics.charactersStay = true;
  EXPECT_EQ(Composed(st, 4, 4), kC);
}

TEST(Compose, OnlyTheRectangleIsRebuilt) {
  GraphicsFixture f(8, 8);
  EngineState& st = f.st;
  PutSprite(st, 1, SolidSprite(8, 8, kA), 0, 0);
  // Covers pixels 2 to 3 both ways, so (4, 4) is the first diagonal pixel outside and stays black
  // although the sprite covers it.
  const Rect r{2, 2, 3, 3};
  Compose(st, &r);
  EXPECT_EQ(PixelAt(st.graphics.composition.surface, 2, 2), kA);
  EXPECT_EQ(PixelAt(st.graphics.composition.surface, 4, 4), (Bgr{0, 0, 0}));
}

TEST(Compose, BackgroundAliaPlacesAndCutsTheBackground) {
  GraphicsFixture f(8, 8);
  EngineState& st = f.st;
  GraphicsState& g = st.graphics;
  // The area spans columns 2 to 4 and rows 1 to 2. Screen (4, 2) is its last pixel, showing
  // background (2, 1); (5, 2) and (2, 3) fall just outside and stay black.
  g.bgaliaX = 2, g.bgaliaY = 1, g.bgaliaWidth = 3, g.bgaliaHeight = 2;
  CreateBlank(g.background, 8, 8);
  FillSurface(g.background.surface, 0x00C800);
  SetPixel(g.background.surface, 0, 0, kA);
  EXPECT_EQ(Composed(st, 2, 1), kA);  // screen (2, 1) shows background (0, 0)
  EXPECT_EQ(Composed(st, 4, 2), kB);
  EXPECT_EQ(Composed(st, 5, 2), (Bgr{0, 0, 0}));
  EXPECT_EQ(Composed(st, 2, 3), (Bgr{0, 0, 0}));
}

TEST(Compose, AnimationAdvancesWrapsAndPingPongs) {
  GraphicsFixture f(8, 8);
  EngineState& st = f.st;
  Sprite s = SolidSprite(3, 1, kA);
  s.cellCount = 3;
  s.cellDelay = 100;
  s.loopMode = LoopMode::PingPong;
  PutSprite(st, 0, std::move(s), 0, 0);
  Sprite& sp = st.graphics.slots[0].sprite;
  std::vector<int> cells;
  for (int k = 0; k < 6; ++k) {
    // One millisecond over the delay, so each call advances exactly one cell. The end cells are
    // not repeated when the direction turns.
    f.clock.now += 101;
    AdvanceAnimations(st);
    cells.push_back(sp.cell);
  }
  EXPECT_EQ(cells, (std::vector<int>{1, 2, 1, 0, 1, 2}));
  sp.loopMode = LoopMode::StopAtEnd;  // on the last cell moving up: it stays there
  for (int k = 0; k < 2; ++k) {
    f.clock.now += 101;
    AdvanceAnimations(st);
    EXPECT_EQ(sp.cell, 2);
  }
  sp.loopMode = LoopMode::Wrap;
  f.clock.now += 101;
  AdvanceAnimations(st);
  EXPECT_EQ(sp.cell, 0);
}

TEST(Compose, AnimationReadsTheDelayOfAClampedCell) {
  GraphicsFixture f(8, 8);
  EngineState& st = f.st;
  Sprite s = SolidSprite(2, 1, kA);
  s.cellCount = 2;
  s.cellDelay = kDelayList;
  s.cellDelays = {10, 500};
  s.cell = 7;  // past the end: read as the last cell, whose delay is 500
  PutSprite(st, 0, std::move(s), 0, 0);
  // With cell 0's delay of 10 the animation would already have moved on. At 100 the 500 has not
  // run out, so only the clamp from 7 to 1 is seen.
  f.clock.now = 100;
  AdvanceAnimations(st);
  EXPECT_EQ(st.graphics.slots[0].sprite.cell, 1);
  // More than 500 ms have passed whether counted from 0 or from the call at 100, so the last cell
  // wraps to 0.
  f.clock.now = 601;
  AdvanceAnimations(st);
  EXPECT_EQ(st.graphics.slots[0].sprite.cell, 0);
}

TEST(Compose, AnimationShowsTheChangeOnTheScreen) {
  GraphicsFixture f(4, 1);
  EngineState& st = f.st;
  Sprite s = SolidSprite(2, 1, kA);
  SetPixel(s.surface, 1, 0, kB);
  s.cellCount = 2;
  s.cellDelay = 50;
  PutSprite(st, 0, std::move(s), 0, 0);
  f.clock.now = 51;
  AdvanceAnimations(st);
  // Nothing here calls Compose: AdvanceAnimations itself must carry the new cell through to the
  // screen surface and leave the dirty region empty.
  EXPECT_EQ(PixelAt(st.graphics.screen.surface, 0, 0), kB);
  EXPECT_TRUE(st.graphics.dirty.IsZero());
}

}  // namespace
}  // namespace talemill::test
