/*
 * Checks the font engine's lookups, from CP932 codes to Unicode and from face names to font files,
 * and that bad files and handles are answered with a value instead of a crash.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

namespace talemill::platform {
namespace {

TEST(FontPlatform, Cp932TableCoversSingleAndDoubleBytes) {
  auto fonts = CreateFontEngine();
  ASSERT_TRUE(fonts);
  struct Case {
    unsigned code;
    char32_t unicode;
  };
  // 0x8160 must give U+FF5E, as in Microsoft's table, and not U+301C; a code without a character
  // gives 0.
  const Case cases[] = {
      {0x41, U'A'}, {0x5C, U'\\'}, {0xB1, 0xFF71}, {0x82A0, 0x3042}, {0x8140, 0x3000},
      {0x8D91, 0x56FD}, {0x8160, 0xFF5E}, {0x8740, 0x2460}, {0x85A0, 0}, {0x00, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp932ToUnicode(*fonts, c.code), c.unicode) << std::hex << c.code;
}

TEST(FontPlatform, GameFacesMapToTheIpaFaces) {
  auto fonts = CreateFontEngine();
  ASSERT_TRUE(fonts);
  const std::string gothic = FontFileForFace(*fonts, "IPAGothic");
  const std::string pgothic = FontFileForFace(*fonts, "IPAPGothic");
  ASSERT_FALSE(gothic.empty());
  ASSERT_FALSE(pgothic.empty());
  // The two files must differ, or the name checks below could not tell the faces apart.
  EXPECT_NE(gothic, pgothic);
  EXPECT_EQ(FontFileForFace(*fonts, "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"), gothic);  // ＭＳ ゴシック
  EXPECT_EQ(FontFileForFace(*fonts, "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"), pgothic);
  EXPECT_EQ(FontFileForFace(*fonts, "No Such Face At All"), gothic);
  EXPECT_EQ(FontFileForFace(*fonts, ""), gothic);
}

TEST(FontPlatform, NotAFontIsRefused) {
  auto fonts = CreateFontEngine();
  ASSERT_TRUE(fonts);
  EXPECT_EQ(OpenFontFile(*fonts, "/nonexistent/font.ttf"), -1);
  EXPECT_EQ(OpenFontFile(*fonts, ""), -1);
  uint8_t pixels[16] = {};
  MonoTarget t{pixels, 4, 4, 4};
  // No font was opened as 7, so nothing is drawn.
  EXPECT_EQ(DrawMonoGlyph(*fonts, 7, U'A', 12, 12, false, 0, 0, t), 0);
}

}  // namespace
}  // namespace talemill::platform
