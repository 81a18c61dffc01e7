/*
 * Writes small BMP files into a directory of the test's own, loads them through LoadSpriteImage by
 * tag, and checks the sprite's mode, cells and pixels. The fixture points the engine's gameDir at
 * that directory, so file names in tags resolve there. Failed loads end in EngineExit unless
 * blankOnMissing or noLoadError is set, and the tests switch these flags on the fixture's engine
 * state.
 */
#include "graphics/loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/exit.h"
#include "graphics_test_util.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// Bgr lists blue first, so {0, 0, 255} is red.
const Bgr kRed{0, 0, 255}, kGrey{128, 128, 128}, kWhite{255, 255, 255};

struct LoaderFixture : GraphicsFixture {
  std::string dir;
  LoaderFixture() : GraphicsFixture(64, 48) {
    // The directory carries the running test's name, which keeps the tests' files apart.
    // GoogleTest gives a null current_test_info outside a running test, so the fixture must be
    // built inside a test body.
    dir = MakeTestDir(std::string("graphics_loader/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    st.shell.gameDir = dir;
  }
  void Put(const std::string& name, const std::string& bytes) { WriteFile(dir + "/" + name, bytes); }
};

// A w x 1 strip of the given colours.
std::string Strip(const std::vector<Bgr>& px) { return MakeBmp(static_cast<int>(px.size()), 1, 24, {}, {BgrRow(px)}); }

TEST(Loader, CellsModesAndTheTagCache) {
  LoaderFixture f;
  // One row of 600 pixels at 3 bytes each makes the 1800 bytes.
  f.Put("pic.bmp", MakeBmp(600, 1, 24, {}, {std::string(1800, '\x10')}));
  Sprite s;
  LoadSpriteImage(f.st, s, ":a/3,100,0;pic.bmp");
  // Three cells share 600 columns, 200 each. In alpha mode half of a cell is the mask, so 100
  // columns are visible.
  EXPECT_EQ(s.CellWidth(), 200);
  EXPECT_EQ(s.VisibleWidth(), 100);
  // Both fields are moved off their loaded values, so the second load shows which it resets (cell)
  // and which it keeps (alpha).
  s.cell = 2;
  s.alpha = 77;
  std::filesystem::remove(f.dir + "/pic.bmp");  // the same tag again must not read the file
  LoadSpriteImage(f.st, s, ":a/3,100,0;pic.bmp");
  EXPECT_EQ(s.cell, 0);
  EXPECT_EQ(s.alpha, 77);
  EXPECT_TRUE(s.HasSurface());
}

TEST(Loader, DefaultModeAndColourKeys) {
  LoaderFixture f;
  f.Put("bg/Pic.BMP", Strip({kRed, kGrey}));
  Sprite s;
  // The file is stored as bg/Pic.BMP, so the lookup has to cope with the backslash and the
  // different case.
  LoadSpriteImage(f.st, s, "bg\\pic.bmp");
  EXPECT_EQ(s.transMode, TransMode::Leftup);
  // Leftup takes the top-left pixel as the transparent colour, here red. The explicit key 808080
  // below turns this round: grey becomes clear and red solid.
  EXPECT_TRUE(IsTransparentAt(s, 0, 0));
  EXPECT_FALSE(IsTransparentAt(s, 1, 0));
  LoadSpriteImage(f.st, s, ":#808080;bg\\pic.bmp");
  EXPECT_TRUE(IsTransparentAt(s, 1, 0));
  EXPECT_FALSE(IsTransparentAt(s, 0, 0));
}

TEST(Loader, FiltersTouchOnlyTheFirstCell) {
  LoaderFixture f;
  f.Put("s.bmp", Strip({kWhite, kWhite}));
  Sprite s;
  // Two cells over a strip of two pixels are one pixel each, so the second pixel belongs to cell 1
  // and must stay white.
  LoadSpriteImage(f.st, s, "<b128>:c/2,0,3;s.bmp");
  EXPECT_EQ(PixelAt(s.surface, 0, 0), (Bgr{128, 128, 128}));
  EXPECT_EQ(PixelAt(s.surface, 1, 0), kWhite);
  LoadSpriteImage(f.st, s, "<rgb255,0,64>:c;s.bmp");
  // The tag gives red, green, blue while Bgr is blue first, so 255,0,64 on white reads back as
  // {64, 0, 255}.
  EXPECT_EQ(PixelAt(s.surface, 0, 0), (Bgr{64, 0, 255}));
}

TEST(Loader, MaskTagsBuildAnAlphaSprite) {
  LoaderFixture f;
  f.Put("p.bmp", Strip({kRed, kRed, kRed}));
  f.Put("m.bmp", Strip({Bgr{0, 0, 0}, Bgr{200, 200, 200}}));  // narrower: the rest stays black
  Sprite s;
  LoadSpriteImage(f.st, s, ":mm.bmp;p.bmp");
  EXPECT_EQ(s.transMode, TransMode::Alpha);
  // The surface holds 3 colour columns followed by 3 mask columns. Column 4 is mask column 1,
  // value 200; column 5 is mask column 2, which the two-pixel mask file lacks, so it is 0.
  EXPECT_EQ(s.surface.width, 6);
  EXPECT_EQ(s.VisibleWidth(), 3);
  EXPECT_TRUE(s.tag.empty());
  EXPECT_EQ(PixelAt(s.surface, 4, 0).b, 200);
  EXPECT_EQ(PixelAt(s.surface, 5, 0).b, 0);
  EXPECT_THROW(LoadSpriteImage(f.st, s, ":mm.bmp/2,0,0;p.bmp"), EngineExit);
}

TEST(Loader, PlaceholdersAndMissingFiles) {
  LoaderFixture f;
  Sprite s;
  LoadSpriteImage(f.st, s, "*3");
  EXPECT_EQ(s.surface.width, 1);
  EXPECT_EQ(s.transMode, TransMode::Leftup);
  EXPECT_THROW(LoadSpriteImage(f.st, s, "none.bmp"), EngineExit);
}

TEST(Loader, ALyingHeaderIsAMissingFile) {
  LoaderFixture f;
  std::string bad = Strip({kRed, kRed});
  // Byte 22 is the low byte of the BMP height: 14 bytes of file header, then 4 of header size and
  // 4 of width.
  bad[22] = 9;  // nine rows claimed, one stored
  f.Put("bad.bmp", bad);
  Sprite s;
  f.st.graphics.blankOnMissing = true;
  LoadSpriteImage(f.st, s, "bad.bmp");
  // The blank is a black 2 x 2 surface, not the 2 x 1 the strip really holds, so the size shows
  // that the bad file was not decoded.
  EXPECT_EQ(s.surface.width, 2);
  EXPECT_EQ(s.surface.height, 2);
  EXPECT_EQ(PixelAt(s.surface, 0, 0), (Bgr{0, 0, 0}));
  f.st.graphics.blankOnMissing = false;
  f.st.script.options.noLoadError = true;
  // A new sprite is needed, since s already has the blank surface and HasSurface must be false
  // here.
  Sprite quiet;
  LoadSpriteImage(f.st, quiet, "bad.bmp");
  EXPECT_FALSE(quiet.HasSurface());
  f.st.script.options.noLoadError = false;
  Sprite loud;
  EXPECT_THROW(LoadSpriteImage(f.st, loud, "bad.bmp"), EngineExit);
}

TEST(Loader, JpegModeTriesTheJpgName) {
  EXPECT_EQ(JpegModeName("a.bmp"), "a.jpg");
  // This name comes back whole, with the dot in the directory and the capital extension untouched.
  EXPECT_EQ(JpegModeName("dir.x\\a.BMP"), "dir.x\\a.BMP");
  EXPECT_EQ(JpegModeName(":c;a.bmp"), ":c;a.jpg");
  LoaderFixture f;
  f.st.graphics.jpegMode = true;
  Sprite s;
  EXPECT_THROW(LoadSpriteImageJ(f.st, s, "a.bmp"), EngineExit);  // a.jpg is not there either
}

TEST(Loader, CellCountsBelowOneAreTagErrors) {
  LoaderFixture f;
  Sprite s;
  EXPECT_THROW(LoadSpriteImage(f.st, s, ":c/0,10,0;x.bmp"), EngineExit);
}

}  // namespace
}  // namespace talemill::test
