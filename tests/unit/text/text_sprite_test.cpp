#include "text/text_sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/engine_state.h"
#include "text_test_fonts.h"

namespace talemill {
namespace {

struct SpriteEngine {
  EngineState st;
  SpriteEngine() {
    st.text.pageFace = test::kGothicFontFile;
    st.text.window.shadow = 0;
  }
  Sprite Build(const std::string& text, std::vector<uint32_t> colours, int style = 0) {
    StringSpriteRequest req;
    req.text = text;
    req.colours = std::move(colours);
    req.hasSize = true;
    req.glyphWidth = req.glyphHeight = 20;
    req.spacing = 0;  // characters 20 apart
    req.hasStyle = true;
    req.style = style;
    Sprite s;
    BuildStringSprite(st, s, req);
    return s;
  }
};

uint32_t PixelOf(const Surface& s, int x, int y) {
  const uint8_t* p = s.Row(y) + 3 * x;
  return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

TEST(StringSprite, ColourAndMaskCellPerColour) {
  SpriteEngine e;
  const Sprite s = e.Build("\x8d\x91\x8d\x91", {0xFF0000, 0x00FF00});  // 国国
  const int w = 40;  // two characters of step 20
  ASSERT_EQ(s.surface.width, 2 * 2 * w);
  ASSERT_EQ(s.surface.height, 20);
  bool red = false, green = false, maskDark = false;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < w; ++x) {
      red |= PixelOf(s.surface, x, y) == 0xFF0000;
      green |= PixelOf(s.surface, 2 * w + x, y) == 0x00FF00;
      maskDark |= PixelOf(s.surface, w + x, y) == 0x000000;
    }
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(green);
  EXPECT_TRUE(maskDark);
  EXPECT_EQ(PixelOf(s.surface, w, 0), 0xFFFFFFu) << "the mask is white where there is no text";
}

TEST(StringSprite, LoneLastByteEndsTheText) {
  SpriteEngine e;
  const Sprite one = e.Build("\x82\xa0", {0xFFFFFF});
  const Sprite lone = e.Build("\x82\xa0" "a", {0xFFFFFF});
  ASSERT_EQ(one.surface.height, lone.surface.height);
  for (int y = 0; y < one.surface.height; ++y) {
    for (int x = 0; x < 20; ++x) ASSERT_EQ(PixelOf(one.surface, x, y), PixelOf(lone.surface, x, y)) << x << "," << y;
  }
}

TEST(StringSprite, PlainTextHasNoInBetweenShades) {
  SpriteEngine e;
  const Sprite s = e.Build("\x8d\x91", {0x80C0FF}, 1);
  bool any = false;
  for (int y = 0; y < s.surface.height; ++y) {
    for (int x = 0; x < 20; ++x) {
      const uint32_t p = PixelOf(s.surface, x, y);
      ASSERT_TRUE(p == 0 || p == 0x80C0FF) << std::hex << p;
      any |= p != 0;
    }
  }
  EXPECT_TRUE(any);
}

// `:s/w,h,p;`: characters advance by w + p, and one cell is
// W = characters x step, + (w - step) when the glyph is wider than the step, + 1 for the simple
// shadow or + dx for the offset shadow, + 2 for outlined text; H = h (+ dy, + 2 likewise).
TEST(StringSprite, CellSizeFollowsTheGlyphWidthPlusSpacing) {
  struct Case {
    int characters, w, h, p;
    bool shadow, offsetShadow;
    int dx, dy, kind, colours;
  };
  const Case cases[] = {
      {3, 20, 22, 0, false, false, 0, 0, 0, 1},  {3, 20, 22, 6, false, false, 0, 0, 0, 1},
      {2, 20, 22, -8, false, false, 0, 0, 0, 2}, {4, 24, 24, -24, false, false, 0, 0, 0, 1},
      {1, 16, 16, 4, true, false, 0, 0, 0, 1},   {2, 16, 18, 2, true, true, 3, 5, 0, 1},
      {2, 16, 18, 2, false, true, 3, 5, 0, 1},   {3, 18, 18, 1, false, false, 0, 0, 2, 3},
  };
  for (const Case& c : cases) {
    SpriteEngine e;
    e.st.text.window.shadow = c.shadow ? 1 : 0;
    e.st.text.offsetShadow = c.offsetShadow;
    e.st.text.shadowDx = c.dx;
    e.st.text.shadowDy = c.dy;
    StringSpriteRequest req;
    for (int i = 0; i < c.characters; ++i) req.text += "\x8d\x91";  // 国
    for (int i = 0; i < c.colours; ++i) req.colours.push_back(0xFFFFFF);
    req.hasSize = true;
    req.glyphWidth = c.w, req.glyphHeight = c.h, req.spacing = c.p;
    req.hasStyle = true, req.style = c.kind;
    Sprite s;
    BuildStringSprite(e.st, s, req);
    const int step = c.w + c.p;
    int width = c.characters * step + (c.w > step ? c.w - step : 0);
    int height = c.h;
    if (c.shadow) width += c.offsetShadow ? c.dx : 1;
    if (c.shadow && c.offsetShadow) height += c.dy;
    if (c.kind == 2) width += 2, height += 2;
    const std::string what = "characters " + std::to_string(c.characters) + " w " + std::to_string(c.w) + " p " +
                             std::to_string(c.p);
    EXPECT_EQ(s.surface.width, 2 * c.colours * width) << what;
    EXPECT_EQ(s.surface.height, height) << what;
  }
}

// With a spacing of 10 the second glyph of 20 starts at x = 30: the 10 columns after the first
// glyph hold no ink.
TEST(StringSprite, TheSpacingIsTheGapBetweenGlyphs) {
  SpriteEngine e;
  StringSpriteRequest req;
  req.text = "\x81\xa1\x81\xa1";  // ■■, which fill their cells
  req.colours = {0xFFFFFF};
  req.hasSize = true;
  req.glyphWidth = req.glyphHeight = 20;
  req.spacing = 10;
  Sprite s;
  BuildStringSprite(e.st, s, req);
  ASSERT_EQ(s.surface.width, 2 * (2 * 30));
  auto columnInk = [&](int x) {
    int ink = 0;
    for (int y = 0; y < s.surface.height; ++y) ink = std::max<int>(ink, s.surface.Row(y)[3 * x]);
    return ink;
  };
  for (int x = 21; x < 30; ++x) EXPECT_EQ(columnInk(x), 0) << "column " << x;
  EXPECT_GT(columnInk(10), 128);
  EXPECT_GT(columnInk(40), 128);
}

// strsp, logsp, logsp2: one cell is W = columns x x step (+ glyph width - x step when the step is
// smaller), H = rows x y step (likewise); the offset shadow adds |dx| and |dy|, the simple
// shadow 1 to W; then W + 2 and H + 2. What the command does not give is the text window's.
TEST(StringSprite, TextSpritesAreSizedByTheirLayoutNotTheirText) {
  struct Case {
    const char* what;
    bool grid, steps, look;  // strsp gives all three, logsp2 the steps, logsp none
    int columns, rows, glyphW, glyphH, xStep, yStep;
    bool shadow, offsetShadow;
    int dx, dy;
  };
  // The window: 23 columns, 16 rows, glyphs 26 x 26, steps 26 and 28, shadow on.
  const Case cases[] = {
      {"strsp", true, true, true, 10, 3, 20, 20, 22, 26, false, false, 0, 0},
      {"strsp, steps below the glyph", true, true, true, 4, 2, 24, 24, 20, 18, false, false, 0, 0},
      {"strsp, simple shadow", true, true, true, 5, 1, 16, 16, 18, 20, true, false, 0, 0},
      {"strsp, offset shadow", true, true, true, 5, 2, 16, 16, 18, 20, true, true, -3, 4},
      {"strsp, offset without shadow", true, true, true, 5, 2, 16, 16, 18, 20, false, true, 3, 4},
      {"logsp2", false, true, false, 0, 0, 20, 22, 24, 30, true, false, 0, 0},
      {"logsp", false, false, false, 0, 0, 0, 0, 0, 0, true, true, 2, 2},
  };
  for (const Case& c : cases) {
    SpriteEngine e;
    TextWindow& w = e.st.text.window;
    w.columns = 23, w.rows = 16, w.glyphWidth = 26, w.glyphHeight = 26, w.xStep = 26, w.yStep = 28;
    w.shadow = 1, w.bold = 0;
    e.st.text.offsetShadow = c.offsetShadow;
    e.st.text.shadowDx = c.dx, e.st.text.shadowDy = c.dy;
    StringSpriteRequest req;
    req.text = "\x8d\x91";  // one character, whatever the layout holds
    req.colours = {0xFFFFFF, 0xFF0000};
    TextSpriteLayout& l = req.layout;
    l.on = true;
    l.hasGrid = c.grid, l.columns = c.columns, l.rows = c.rows;
    l.hasSteps = c.steps, l.glyphWidth = c.glyphW, l.glyphHeight = c.glyphH, l.xStep = c.xStep, l.yStep = c.yStep;
    l.hasLook = c.look, l.shadow = c.shadow;
    Sprite s;
    BuildStringSprite(e.st, s, req);
    const int columns = c.grid ? c.columns : 23, rows = c.grid ? c.rows : 16;
    const int gw = c.steps ? c.glyphW : 26, gh = c.steps ? c.glyphH : 26;
    const int xs = c.steps ? c.xStep : 26, ys = c.steps ? c.yStep : 28;
    const bool shadow = c.look ? c.shadow : true;
    int width = columns * xs + (xs < gw ? gw - xs : 0);
    int height = rows * ys + (ys < gh ? gh - ys : 0);
    if (shadow && c.offsetShadow) {
      width += std::abs(c.dx), height += std::abs(c.dy);
    } else if (shadow) {
      width += 1;
    }
    width += 2, height += 2;
    EXPECT_EQ(s.surface.width, 2 * 2 * width) << c.what;
    EXPECT_EQ(s.surface.height, height) << c.what;
  }
}

// A text sprite's lines hold `columns` characters; the next begins one y step down, and what
// does not fit in `rows` lines is left out.
TEST(StringSprite, TextSpriteLinesWrapAtTheColumns) {
  SpriteEngine e;
  StringSpriteRequest req;
  for (int i = 0; i < 7; ++i) req.text += "\x81\xa1";  // ■ x 7 in 3 columns x 2 rows: 6 shown
  req.colours = {0xFFFFFF};
  TextSpriteLayout& l = req.layout;
  l.on = l.hasGrid = l.hasSteps = l.hasLook = true;
  l.columns = 3, l.rows = 2, l.glyphWidth = l.glyphHeight = 20, l.xStep = 24, l.yStep = 30;
  Sprite s;
  BuildStringSprite(e.st, s, req);
  const int width = 3 * 24 + 2, height = 2 * 30 + 2;
  ASSERT_EQ(s.surface.width, 2 * width);
  ASSERT_EQ(s.surface.height, height);
  auto ink = [&](int x, int y) { return static_cast<int>(s.surface.Row(y)[3 * x]); };
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) EXPECT_GT(ink(col * 24 + 10, row * 30 + 10), 128) << col << "," << row;
  }
  for (int y = 0; y < height; ++y) {
    EXPECT_EQ(ink(21, y), 0) << "the gap between columns, line " << y;
    EXPECT_EQ(ink(3 * 24 + 1, y), 0) << "right of the last column, line " << y;
  }
  for (int x = 0; x < width; ++x) EXPECT_EQ(ink(x, 25), 0) << "the gap between lines, column " << x;
}

}  // namespace
}  // namespace talemill
