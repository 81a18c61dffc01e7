/*
 * Builds small BMP files in memory, passes them to DecodeBmp and checks the Surface that comes
 * back. The accepted files cover both row orders and the depths 1, 4, 16, 24 and 32, which come
 * out as 8-bit indices with a palette or as 24-bit pixels. The refused files are mainly copies of
 * the same 2 x 2 picture with one field overwritten, so that picture has to stay decodable for the
 * refusals to mean anything.
 */
#include "graphics/bmp.h"

#include <gtest/gtest.h>

#include "graphics_test_util.h"

namespace talemill::test {
namespace {

const Bgr kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0}, kWhite{255, 255, 255};

std::string TwoByTwo24() { return MakeBmp(2, 2, 24, {}, {BgrRow({kRed, kGreen}), BgrRow({kBlue, kWhite})}); }

TEST(Bmp, TwentyFourBitRowsLandBottomUp) {
  Surface s;
  ASSERT_TRUE(DecodeBmp(TwoByTwo24(), s));
  EXPECT_EQ(s.width, 2);
  EXPECT_EQ(s.height, 2);
  EXPECT_EQ(s.bitsPerPixel, 24);
  // Two pixels take 6 bytes, and rows are padded to a multiple of four, so the stride is 8.
  EXPECT_EQ(s.stride, 8);
  EXPECT_EQ(PixelAt(s, 0, 0), kRed);
  EXPECT_EQ(PixelAt(s, 1, 0), kGreen);
  EXPECT_EQ(PixelAt(s, 0, 1), kBlue);
  EXPECT_EQ(PixelAt(s, 1, 1), kWhite);
}

TEST(Bmp, TopDownFilesAreTurnedBottomUp) {
  Surface s;
  // The negative height marks a file stored top row first. The sign must not reach the Surface,
  // whose height is 2.
  ASSERT_TRUE(DecodeBmp(MakeBmp(2, -2, 24, {}, {BgrRow({kRed, kGreen}), BgrRow({kBlue, kWhite})}), s));
  EXPECT_EQ(s.height, 2);
  EXPECT_EQ(PixelAt(s, 0, 0), kRed);
  EXPECT_EQ(PixelAt(s, 1, 1), kWhite);
}

TEST(Bmp, LowDepthsBecomeEightBitWithTheirPalette) {
  // 1 bit: 10110000 -> indices 1 0 1 1; 4 bits: 0x21 0x30 -> 2 1 3 0.
  const std::vector<uint32_t> pal2 = {0x000000, 0xFF0000};
  Surface one;
  ASSERT_TRUE(DecodeBmp(MakeBmp(4, 1, 1, pal2, {std::string("\xB0", 1)}), one));
  EXPECT_EQ(one.bitsPerPixel, 8);
  // The picture is four pixels wide, so the low four bits of 0xB0 are filler and give no pixels.
  EXPECT_EQ(std::vector<uint8_t>(one.Row(0), one.Row(0) + 4), (std::vector<uint8_t>{1, 0, 1, 1}));
  EXPECT_EQ(one.palette[1], 0xFF0000u);
  Surface four;
  ASSERT_TRUE(DecodeBmp(MakeBmp(4, 1, 4, {0, 1, 2, 3}, {std::string("\x21\x30", 2)}), four));
  EXPECT_EQ(std::vector<uint8_t>(four.Row(0), four.Row(0) + 4), (std::vector<uint8_t>{2, 1, 3, 0}));
}

TEST(Bmp, SixteenAndThirtyTwoBitsBecomeTwentyFour) {
  // 555: red 0x7C00 full, green 0x03E0 full.
  Surface s16;
  // The explicit length 4 is needed because the data starts with a zero byte, where a plain C
  // string would end. Read low byte first, the pairs are 0x7C00 and 0x03E0, and a full five-bit 31
  // has to widen to 255.
  ASSERT_TRUE(DecodeBmp(MakeBmp(2, 1, 16, {}, {std::string("\x00\x7C\xE0\x03", 4)}), s16));
  EXPECT_EQ(s16.bitsPerPixel, 24);
  EXPECT_EQ(PixelAt(s16, 0, 0), kRed);
  EXPECT_EQ(PixelAt(s16, 1, 0), kGreen);
  Surface s32;
  ASSERT_TRUE(DecodeBmp(MakeBmp(1, 1, 32, {}, {std::string("\x10\x20\x30\x00", 4)}), s32));
  // The fourth byte of a 32-bit pixel is dropped; the other three are already in blue, green, red
  // order.
  EXPECT_EQ(PixelAt(s32, 0, 0), (Bgr{0x10, 0x20, 0x30}));
}

// Each case breaks one field of a good file; every one must be refused.
struct Broken {
  const char* what;
  size_t offset;   // byte to overwrite
  std::string bytes;
};

TEST(Bmp, HeadersThatLieAreRefused) {
  const std::string good = TwoByTwo24();
  // Numbers are written low byte first, so "\x00\x10\x00\x00" is a header size of 4096. The huge
  // height is 0x40000000: times a stride of 8 it wraps to 0 in 32 bits, so a size check must not
  // be done in that width.
  const Broken cases[] = {
      {"magic", 0, "XM"},
      {"header size below 40", 14, std::string("\x0C\x00\x00\x00", 4)},
      {"header size past the file", 14, std::string("\x00\x10\x00\x00", 4)},
      {"zero width", 18, std::string("\x00\x00\x00\x00", 4)},
      {"negative width", 18, std::string("\xFE\xFF\xFF\xFF", 4)},
      {"zero height", 22, std::string("\x00\x00\x00\x00", 4)},
      {"height larger than the rows", 22, std::string("\x03\x00\x00\x00", 4)},
      {"huge height", 22, std::string("\x00\x00\x00\x40", 4)},
      {"planes", 26, std::string("\x02\x00", 2)},
      {"depth 7", 28, std::string("\x07\x00", 2)},
      {"pixel offset past the end", 10, std::string("\xFF\x00\x00\x00", 4)},
      {"pixel offset inside the header", 10, std::string("\x10\x00\x00\x00", 4)},
  };
  for (const Broken& c : cases) {
    std::string f = good;
    // As many bytes are removed as are put in, so the file keeps its length and the other fields
    // keep their offsets.
    f.replace(c.offset, c.bytes.size(), c.bytes);
    Surface s;
    EXPECT_FALSE(DecodeBmp(f, s)) << c.what;
  }
  Surface s;
  EXPECT_FALSE(DecodeBmp(good.substr(0, good.size() - 1), s)) << "short file";
  EXPECT_FALSE(DecodeBmp(good.substr(0, 20), s)) << "header cut";
  // One bit can select two colours, so a palette of three entries is refused.
  EXPECT_FALSE(DecodeBmp(MakeBmp(4, 1, 1, std::vector<uint32_t>(3, 0), {std::string("\xB0", 1)}), s))
      << "more colours than the depth has";
}

TEST(Bmp, CompressedPixelsGiveABlackPictureOfTheStatedSize) {
  std::string f = TwoByTwo24();
  f[30] = 1;  // run-length compression
  Surface s;
  ASSERT_TRUE(DecodeBmp(f, s));
  EXPECT_EQ(s.width, 2);
  // This pixel is white in the unchanged file, so black shows that the stored bytes were not taken
  // as plain pixels.
  EXPECT_EQ(PixelAt(s, 1, 1), (Bgr{0, 0, 0}));
}

}  // namespace
}  // namespace talemill::test
