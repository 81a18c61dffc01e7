#include "text/text_sprite.h"

#include <gtest/gtest.h>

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
    req.spacing = 20;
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

}  // namespace
}  // namespace talemill
