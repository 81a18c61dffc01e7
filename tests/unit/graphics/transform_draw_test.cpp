// The extended sprites' drawing routine and the drawsp3 matrix: where pixels land, what is
// left alone, and that no position, scale or matrix can overflow the stepping.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/transform_draw.h"
#include "graphics_test_util.h"

namespace talemill::test {
namespace {

// Every pixel says where it came from: blue = column, green = row, red 200.
Sprite Card(int w, int h, TransMode mode = TransMode::Copy) {
  Sprite s;
  ResizeSurface(s.surface, w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(s.surface, x, y, Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200});
  }
  s.transMode = mode;
  s.alpha = 255;
  return s;
}

Surface Frame(int w, int h, Bgr c = {1, 2, 3}) {
  Surface f;
  ResizeSurface(f, w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetPixel(f, x, y, c);
  }
  return f;
}

int Changed(const Surface& f, Bgr background) {
  int n = 0;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) n += !(PixelAt(f, x, y) == background);
  }
  return n;
}

TEST(Sprite2Drawing, NaturalSizeShowsThePictureAroundItsCentre) {
  Sprite card = Card(40, 30);
  Surface f = Frame(100, 100);
  DrawSprite2(card, f, nullptr, Placement2{50, 50, 100, 100, 0}, 255, false);
  // The centre pixel is the picture's (w / 2, h / 2); the top-left corner lands at (30, 35).
  EXPECT_EQ(PixelAt(f, 50, 50), (Bgr{20, 15, 200}));
  EXPECT_EQ(PixelAt(f, 30, 35), (Bgr{0, 0, 200}));
  EXPECT_EQ(PixelAt(f, 69, 64), (Bgr{39, 29, 200}));
  EXPECT_EQ(PixelAt(f, 29, 35), (Bgr{1, 2, 3}));
  EXPECT_EQ(Changed(f, {1, 2, 3}), 40 * 30);
}

TEST(Sprite2Drawing, QuarterTurnPutsTheBottomEdgeOnTheRight) {
  struct Case {
    int scaleY;
    int below;  // source rows below the centre shown 10 pixels right of the centre
  } cases[] = {{100, 10}, {200, 5}, {50, 20}};
  for (const Case& c : cases) {
    Sprite card = Card(60, 60);
    Surface f = Frame(120, 120);
    DrawSprite2(card, f, nullptr, Placement2{60, 60, 100, c.scaleY, 90}, 255, false);
    EXPECT_EQ(PixelAt(f, 70, 60), (Bgr{30, static_cast<uint8_t>(30 + c.below), 200})) << c.scaleY;
  }
}

TEST(Sprite2Drawing, HalfScaleIsCentred) {
  Sprite card = Card(40, 40);
  Surface f = Frame(100, 100);
  DrawSprite2(card, f, nullptr, Placement2{50, 50, 50, 50, 0}, 255, false);
  EXPECT_EQ(Changed(f, {1, 2, 3}), 20 * 20);
  EXPECT_EQ(PixelAt(f, 40, 40), (Bgr{0, 0, 200}));
  EXPECT_EQ(PixelAt(f, 59, 59), (Bgr{38, 38, 200}));
}

TEST(Sprite2Drawing, ScaleZeroDrawsNothing) {
  for (Placement2 p : {Placement2{50, 50, 0, 100, 0}, Placement2{50, 50, 100, 0, 30}, Placement2{50, 50, 0, 0, 0}}) {
    Sprite card = Card(40, 30);
    Surface f = Frame(100, 100);
    DrawSprite2(card, f, nullptr, p, 255, false);
    EXPECT_EQ(Changed(f, {1, 2, 3}), 0);
  }
}

TEST(Sprite2Drawing, AnyPositionOrScaleIsSafe) {
  const int extremes[] = {INT_MIN, INT_MIN + 1, -100000, -1, 1, 100000, INT_MAX};
  for (int centre : extremes) {
    for (int scale : extremes) {
      Sprite card = Card(8, 8);
      Surface f = Frame(16, 16);
      DrawSprite2(card, f, nullptr, Placement2{centre, centre, scale, scale, centre}, 255, false);
      EXPECT_EQ(Sprite2HalfSide(card, scale, scale) >= 0, true);
    }
  }
  // A huge scale about a point on the frame covers all of it with the picture's middle pixel.
  Sprite card = Card(8, 8);
  Surface f = Frame(16, 16);
  DrawSprite2(card, f, nullptr, Placement2{8, 8, INT_MAX, INT_MAX, 0}, 255, false);
  EXPECT_EQ(PixelAt(f, 0, 0), (Bgr{4, 4, 200}));
  EXPECT_EQ(PixelAt(f, 15, 15), (Bgr{4, 4, 200}));
}

TEST(Sprite2Drawing, AdditiveAlphaPictureBrightensByTheMaskedColour) {
  // Colour half grey 100, mask half: left column opaque (0), right column clear (255).
  Sprite s;
  ResizeSurface(s.surface, 4, 1, 24);
  SetPixel(s.surface, 0, 0, {100, 100, 100});
  SetPixel(s.surface, 1, 0, {100, 100, 100});
  SetPixel(s.surface, 2, 0, {0, 0, 0});
  SetPixel(s.surface, 3, 0, {255, 255, 255});
  s.transMode = TransMode::Alpha;
  s.alpha = 255;
  Surface f = Frame(10, 10, {50, 50, 50});
  DrawSprite2(s, f, nullptr, Placement2{5, 5, 200, 200, 0}, 255, true);
  // Half side floor(sqrt(4^2 + 2^2) / 2) = 2: the box is columns and rows 3 ... 6. The source
  // row is h / 2 + dy / 2 with h / 2 = 0, so rows 5 and 6 fall inside the one-row picture.
  EXPECT_EQ(PixelAt(f, 3, 5), (Bgr{150, 150, 150}));
  EXPECT_EQ(PixelAt(f, 4, 6), (Bgr{150, 150, 150}));
  EXPECT_EQ(PixelAt(f, 5, 5), (Bgr{50, 50, 50}));  // the clear mask half adds nothing
  EXPECT_EQ(PixelAt(f, 3, 4), (Bgr{50, 50, 50}));
  EXPECT_EQ(Changed(f, {50, 50, 50}), 4);
}

TEST(Sprite2Drawing, BoxPartlyOffTheTopLeftDrawsTheVisiblePart) {
  Sprite card = Card(20, 20);
  Surface f = Frame(30, 30);
  DrawSprite2(card, f, nullptr, Placement2{0, 0, 100, 100, 0}, 255, false);
  EXPECT_EQ(PixelAt(f, 0, 0), (Bgr{10, 10, 200}));
  EXPECT_EQ(PixelAt(f, 9, 9), (Bgr{19, 19, 200}));
  EXPECT_EQ(Changed(f, {1, 2, 3}), 100);
}

TEST(Sprite2Drawing, ClipLimitsTheWrites) {
  Sprite card = Card(40, 40);
  Surface f = Frame(100, 100);
  const Rect clip{45, 45, 54, 54};
  DrawSprite2(card, f, &clip, Placement2{50, 50, 100, 100, 45}, 255, false);
  EXPECT_EQ(Changed(f, {1, 2, 3}), 100);
}

TEST(AffineDrawing, SingularMatricesDrawNothing) {
  const int matrices[][4] = {{0, 0, 0, 0}, {1000, 1000, 1000, 1000}, {1, 0, 0, 999}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
  for (const auto& m : matrices) {
    Sprite s = Card(20, 10);  // read as colour 10 wide and mask 10 wide
    Surface f = Frame(40, 40);
    DrawAffine(s, f, 20, 20, m[0], m[1], m[2], m[3], -1);
    EXPECT_EQ(Changed(f, {1, 2, 3}), 0);
    EXPECT_EQ(s.transMode, TransMode::Alpha);
  }
}

TEST(AffineDrawing, IdentityDrawsTheColourHalfThroughItsMask) {
  Sprite s;
  ResizeSurface(s.surface, 8, 4, 24);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      SetPixel(s.surface, x, y, {200, 100, 50});
      SetPixel(s.surface, x + 4, y, x < 2 ? Bgr{0, 0, 0} : Bgr{255, 255, 255});
    }
  }
  Surface f = Frame(20, 20);
  DrawAffine(s, f, 10, 10, 1000, 0, 0, 1000, -1);
  EXPECT_EQ(PixelAt(f, 8, 8), (Bgr{200, 100, 50}));
  EXPECT_EQ(PixelAt(f, 10, 8), (Bgr{1, 2, 3}));
  EXPECT_EQ(Changed(f, {1, 2, 3}), 8);
  // Nearly singular and huge matrices at far positions stay safe.
  for (int big : {INT_MAX, INT_MIN, 1 << 20}) DrawAffine(s, f, big, big == INT_MIN ? INT_MAX : -big, big, 1, 1, big / 3, 128);
}

}  // namespace
}  // namespace talemill::test
