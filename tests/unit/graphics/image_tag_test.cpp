/*
 * Feeds tag strings to ParseImageTag and checks both the TagError it returns and the ImageTag
 * fields it fills. A tag is read as optional filters in angle brackets, then optional options from
 * a colon to a semicolon, then a file name or string text. Several tests pass one ImageTag through
 * many parses, so they also rely on each parse clearing what the last one left in the fields they
 * check.
 */
#include "graphics/image_tag.h"

#include <gtest/gtest.h>

namespace talemill {
namespace {

TEST(ImageTag, ModesAndFileNames) {
  struct Case {
    const char* tag;
    bool hasMode;
    TransMode mode;
    const char* file;
  } cases[] = {
      {"bg\\a.bmp", false, TransMode::Leftup, "bg\\a.bmp"},
      {":l;a.bmp", true, TransMode::Leftup, "a.bmp"},
      {":c;a.bmp", true, TransMode::Copy, "a.bmp"},
      {":a;a.bmp", true, TransMode::Alpha, "a.bmp"},
      {":r;a.bmp", true, TransMode::Rightup, "a.bmp"},
      {": \tc;a.bmp", true, TransMode::Copy, "a.bmp"},
      {":#ff8000;a.bmp", true, TransMode::ColorKey, "a.bmp"},
      {":!7;a.bmp", true, TransMode::ColorKey, "a.bmp"},
      {"<b128>a.bmp", false, TransMode::Leftup, "a.bmp"},
      {"<rgb255,128,0>:c;a.bmp", true, TransMode::Copy, "a.bmp"},
  };
  // Each row gets a fresh ImageTag, so a mode or file name from one row cannot make the next one
  // pass.
  for (const Case& c : cases) {
    ImageTag t;
    ASSERT_EQ(ParseImageTag(c.tag, t), TagError::None) << c.tag;
    EXPECT_EQ(t.hasMode, c.hasMode) << c.tag;
    // Rows without a mode carry Leftup only to fill the column; what the parser leaves in mode for
    // them is not pinned down here.
    if (c.hasMode) {
      EXPECT_EQ(t.mode, c.mode) << c.tag;
    }
    EXPECT_EQ(t.fileName, c.file) << c.tag;
  }
}

TEST(ImageTag, KeysAndFilters) {
  ImageTag t;
  // The six hex digits are read as red, green, blue: FF is 255, 80 is 128 and 01 is 1. Capitals
  // must work as well as the small letters used above.
  ASSERT_EQ(ParseImageTag(":#FF8001;a.bmp", t), TagError::None);
  EXPECT_EQ(t.keyRed, 255);
  EXPECT_EQ(t.keyGreen, 128);
  EXPECT_EQ(t.keyBlue, 1);
  ASSERT_EQ(ParseImageTag(":!12;a.bmp", t), TagError::None);
  EXPECT_EQ(t.keyIndex, 12);
  // Filter letters may be capitals and blanks may surround the comma, and both filters must
  // survive in one bracket.
  ASSERT_EQ(ParseImageTag("<B50 , rgb1,2,3>a.bmp", t), TagError::None);
  EXPECT_TRUE(t.hasBrightness && t.hasRgb);
  EXPECT_EQ(t.brightness, 50);
  // Folds the three filter values into one number: 1 * 100 + 2 * 10 + 3 = 123, so swapped channels
  // would show.
  EXPECT_EQ(t.filterRed * 100 + t.filterGreen * 10 + t.filterBlue, 123);
}

TEST(ImageTag, CellsAndTimings) {
  ImageTag t;
  // After the slash come the cell count, the timing and the loop digit. The digits tried here are
  // 0 for Wrap, 2 for PingPong and 3 for None.
  ASSERT_EQ(ParseImageTag(":a/3,100,0;x.bmp", t), TagError::None);
  EXPECT_EQ(t.cellCount, 3);
  EXPECT_EQ(t.cellDelay, 100);
  EXPECT_EQ(t.loopMode, LoopMode::Wrap);
  ASSERT_EQ(ParseImageTag(":c/2,<100,200>,0;x.bmp", t), TagError::None);
  // With a bracketed list cellDelay holds only the marker kDelayList; the real times are in
  // delays, one for each cell.
  EXPECT_EQ(t.cellDelay, kDelayList);
  EXPECT_EQ(t.delays, (std::vector<int>{100, 200}));
  // A negative plain timing never stands for a delay list that was not given.
  ASSERT_EQ(ParseImageTag(":a/3,-1,0;x.bmp", t), TagError::None);
  EXPECT_EQ(t.cellDelay, 0);
  EXPECT_TRUE(t.delays.empty());
  ASSERT_EQ(ParseImageTag(":c/4,50,3;x.bmp", t), TagError::None);
  // Loop digit 3 overrides the written timing: the 50 is dropped and the cell never advances.
  EXPECT_EQ(t.cellDelay, kNeverAdvance);
  EXPECT_EQ(t.loopMode, LoopMode::None);
  ASSERT_EQ(ParseImageTag(":c/3,<1|2|3>,2;x.bmp", t), TagError::None);  // any separator
  EXPECT_EQ(t.delays, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(t.loopMode, LoopMode::PingPong);
  ASSERT_EQ(ParseImageTag(":c junk/2,5,1 more;x.bmp", t), TagError::None);  // other bytes are passed over
  EXPECT_EQ(t.cellCount, 2);
  EXPECT_EQ(t.fileName, "x.bmp");
}

TEST(ImageTag, MasksStringsAndPlaceholders) {
  ImageTag t;
  ASSERT_EQ(ParseImageTag(":mmask.bmp;pic.bmp", t), TagError::None);
  EXPECT_TRUE(t.hasMask);
  EXPECT_EQ(t.maskName, "mask.bmp");
  EXPECT_EQ(t.fileName, "pic.bmp");
  // Colours are taken as long as another # follows, so two are read here and the text starts at
  // the H.
  ASSERT_EQ(ParseImageTag(":s/20,22,2,1;#ffffff#ff0000Hello", t), TagError::None);
  EXPECT_TRUE(t.isString && t.string.hasSize && t.string.hasStyle);
  EXPECT_EQ(t.string.glyphWidth, 20);
  EXPECT_EQ(t.string.spacing, 2);
  EXPECT_EQ(t.string.colours, (std::vector<uint32_t>{0xFFFFFF, 0xFF0000}));
  EXPECT_EQ(t.string.text, "Hello");
  // The size block may be left out, and a dollar sign after the colours names a string variable by
  // number instead of giving literal text.
  ASSERT_EQ(ParseImageTag(":s#00ff00$12", t), TagError::None);
  EXPECT_EQ(t.stringVariable, 12);
  ASSERT_EQ(ParseImageTag("*3", t), TagError::None);
  EXPECT_TRUE(t.placeholder);
}

TEST(ImageTag, MalformedTagsAreRefused) {
  const char* syntax[] = {
      ":c",              // options never closed
      ":c/3,100;x.bmp",  // loop missing
      ":c/3;x.bmp",      // timing missing
      ":c/0,1,0;x.bmp",  // no cells
      ":c/-2,1,0;x.bmp",
      ":c/2,<100,200",   // delay list cut
      ":c/2,<100>,0;x",  // the list ends before its last delay
      "<x>a.bmp",
      "<b>a.bmp",
      "<rgb1,2>a.bmp",
      "<b100",
      ":#12345;a.bmp",
      ":s/1,2;#ffffffA",  // spacing missing
      ":s/1,2,3#ffffffA", // ';' missing
      ":mmask.bmp",
  };
  for (const char* tag : syntax) {
    ImageTag t;
    EXPECT_EQ(ParseImageTag(tag, t), TagError::Syntax) << tag;
  }
  ImageTag t;
  // A string tag with no colour has its own error, so it is kept out of the table above, where
  // each row must give Syntax.
  EXPECT_EQ(ParseImageTag(":sHello", t), TagError::NoStringColour);
}

}  // namespace
}  // namespace talemill
