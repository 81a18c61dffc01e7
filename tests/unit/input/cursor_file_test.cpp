/*
 * Builds small cursor, icon and bitmap files byte by byte in memory and checks what
 * DecodeCursorFile makes of them: size, hot spot, colour order and alpha. Dib writes the image,
 * Directory puts its 22-byte header in front, and Pixel finds one decoded RGBA pixel again. The
 * test of damaged files starts from one well-formed cursor and spoils a copy of it for several of
 * its cases. Offsets in those edits depend on the field order in Dib and Directory, so a change
 * there must be carried over to them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "input/cursor_file.h"

namespace talemill::test {
namespace {

// Low byte first, as these formats store numbers, whatever the byte order of the host: 0x0102
// becomes 02 01.
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<uint16_t>(v >> 16));
}

// Rows are padded to whole 32-bit words. 16 pixels of 1 bit give (16 + 31) / 32 = 1 word, 4 bytes;
// 8 pixels of 32 bits give 8 words, 32 bytes.
size_t RowBytes(int width, int bits) { return static_cast<size_t>((width * bits + 31) / 32) * 4; }

// A device-independent bitmap as a cursor or icon file keeps it: the colour rows, then the
// AND mask; rows bottom-up. `colour(x, y)` gives 0xAARRGGBB (or a palette index), `clear(x, y)`
// the mask bit; y counts from the top.
template <typename Colour, typename Clear>
std::string Dib(int w, int h, int bits, const std::vector<uint32_t>& palette, Colour colour, Clear clear) {
  std::string d;
  Put32(d, 40);
  Put32(d, static_cast<uint32_t>(w));
  // The height field counts the colour rows and the mask rows together, so a 32-pixel image says
  // 64 here.
  Put32(d, static_cast<uint32_t>(2 * h));
  Put16(d, 1);
  Put16(d, static_cast<uint16_t>(bits));
  // The first of these zeros is the compression field, at offset 16 of the header; the
  // damaged-file test sets it to 1.
  for (int k = 0; k < 4; ++k) Put32(d, 0);
  Put32(d, static_cast<uint32_t>(palette.size()));
  Put32(d, 0);
  // Written low byte first, 0xRRGGBB becomes blue, green, red and a zero byte, the layout of a
  // bitmap palette entry.
  for (uint32_t c : palette) Put32(d, c);
  for (int row = h - 1; row >= 0; --row) {
    std::string r(RowBytes(w, bits), '\0');
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, row);
      if (bits == 8) r[static_cast<size_t>(x)] = static_cast<char>(c);
      // The leftmost pixel is the top bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
      if (bits == 1 && c) r[static_cast<size_t>(x / 8)] = static_cast<char>(r[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
      if (bits == 24 || bits == 32) {
        // Low byte first gives blue, green, red and, with 32 bits, alpha. Pixel 3 of a 24-bit row
        // starts at byte 9.
        for (int b = 0; b < bits / 8; ++b) r[static_cast<size_t>(x * bits / 8 + b)] = static_cast<char>(c >> (8 * b));
      }
    }
    d += r;
  }
  // The mask has 1 bit a pixel whatever the colour depth, so its rows get their own padding: 4
  // bytes for 8 pixels, where the 32-bit colour row takes 32.
  for (int row = h - 1; row >= 0; --row) {
    std::string r(RowBytes(w, 1), '\0');
    for (int x = 0; x < w; ++x) {
      if (clear(x, row)) r[static_cast<size_t>(x / 8)] = static_cast<char>(r[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
    }
    d += r;
  }
  return d;
}

// A one-image .cur (type 2, with its hot spot) or .ico (type 1) around `image`.
std::string Directory(uint16_t type, int side, uint16_t hotX, uint16_t hotY, const std::string& image) {
  std::string f;
  Put16(f, 0);
  Put16(f, type);
  Put16(f, 1);
  f.push_back(static_cast<char>(side));
  f.push_back(static_cast<char>(side));
  f.push_back(0);
  f.push_back(0);
  // In an icon these two fields hold planes and bit depth instead. The icon test passes 7 and 7 to
  // show that they are not taken for a hot spot.
  Put16(f, hotX);
  Put16(f, hotY);
  Put32(f, static_cast<uint32_t>(image.size()));
  // The image starts after the 6-byte header and the single 16-byte entry: 6 + 16 = 22.
  Put32(f, 22);
  return f + image;
}

const uint8_t* Pixel(const platform::PointerImage& p, int x, int y) {
  // Decoded rows are packed without padding, top row first: in a 32-pixel image (20, 10) is at (10
  // * 32 + 20) * 4 = 1360.
  return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
}

TEST(CursorFile, MonochromeCursorKeepsHotSpotAndMask) {
  // A white square on the left half, clear on the right; the mask clears the right half.
  const std::string image = Dib(
      32, 32, 1, {0x000000, 0xFFFFFF}, [](int x, int) { return x < 16 ? 1u : 0u; }, [](int x, int) { return x >= 16; });
  platform::PointerImage p;
  ASSERT_TRUE(DecodeCursorFile(Directory(2, 32, 3, 5, image), p));
  EXPECT_EQ(p.width, 32);
  EXPECT_EQ(p.height, 32);
  EXPECT_EQ(p.hotX, 3);
  EXPECT_EQ(p.hotY, 5);
  EXPECT_EQ(Pixel(p, 0, 0)[0], 255);
  EXPECT_EQ(Pixel(p, 0, 0)[3], 255);
  // A set mask bit over a black pixel means transparent, so alpha is 0 here.
  EXPECT_EQ(Pixel(p, 20, 10)[3], 0);
}

TEST(CursorFile, IconRowsComeTopFirst) {
  // 8-bit icon: row 0 (the top) red, the rest blue; icons have no hot spot.
  const std::string image = Dib(
      16, 16, 8, {0xFF0000, 0x0000FF}, [](int, int y) { return y == 0 ? 0u : 1u; }, [](int, int) { return false; });
  platform::PointerImage p;
  ASSERT_TRUE(DecodeCursorFile(Directory(1, 16, 7, 7, image), p));
  EXPECT_EQ(p.hotX, 0);
  EXPECT_EQ(Pixel(p, 4, 0)[0], 255);  // red
  EXPECT_EQ(Pixel(p, 4, 0)[2], 0);
  EXPECT_EQ(Pixel(p, 4, 1)[2], 255);  // blue
}

TEST(CursorFile, ThirtyTwoBitsUseTheirOwnAlpha) {
  const std::string image = Dib(
      8, 8, 32, {}, [](int x, int) { return x < 4 ? 0x80112233u : 0u; }, [](int, int) { return false; });
  platform::PointerImage p;
  ASSERT_TRUE(DecodeCursorFile(Directory(2, 8, 0, 0, image), p));
  // The mask is all zero, which alone would make the whole picture opaque; the values 0x80 and 0
  // can come only from the pixels' own top byte.
  EXPECT_EQ(Pixel(p, 1, 1)[3], 0x80);
  EXPECT_EQ(Pixel(p, 1, 1)[0], 0x11);
  EXPECT_EQ(Pixel(p, 6, 1)[3], 0);
}

TEST(CursorFile, BmpTopLeftColourIsClear) {
  // 2 x 2, 24-bit: top-left and bottom-right magenta, the others green.
  std::string f = "BM";
  // Two 24-bit pixels take 6 bytes, padded to 8; two rows make 16.
  const uint32_t rowBytes = 8, data = 2 * rowBytes;
  Put32(f, 54 + data);
  Put32(f, 0);
  // Pixel data begins after the 14-byte file header and the 40-byte info header.
  Put32(f, 54);
  Put32(f, 40);
  Put32(f, 2);
  // A plain bitmap has no mask, so this is the true height, not twice the height as in Dib.
  Put32(f, 2);
  Put16(f, 1);
  Put16(f, 24);
  Put32(f, 0);
  Put32(f, data);
  for (int k = 0; k < 4; ++k) Put32(f, 0);
  // The lengths are given because the colours contain zero bytes, at which a plain C string would
  // end.
  const std::string magenta("\xFF\x00\xFF", 3), green("\x00\xFF\x00", 3), pad(2, '\0');
  f += green + magenta + pad;  // bottom row
  f += magenta + green + pad;  // top row
  platform::PointerImage p;
  ASSERT_TRUE(DecodeCursorFile(f, p));
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(Pixel(p, 0, 0)[3], 0);
  EXPECT_EQ(Pixel(p, 1, 0)[3], 255);
  // The bottom-right pixel is cleared for matching the top-left colour, not for its position.
  EXPECT_EQ(Pixel(p, 1, 1)[3], 0);
}

TEST(CursorFile, DamagedFilesAreRefused) {
  const std::string good = Directory(
      2, 16, 0, 0, Dib(16, 16, 1, {0, 0xFFFFFF}, [](int, int) { return 0u; }, [](int, int) { return false; }));
  std::string badType = good;
  badType[2] = 3;
  std::string offsetPast = good;
  // Byte 18 is the low byte of the entry's image offset (6 + 12). The file has 22 + 40 + 8 + 64 +
  // 64 = 198 bytes, so 240 lies past its end.
  offsetPast[18] = static_cast<char>(0xF0);
  std::string compressed = good;
  compressed[22 + 16] = 1;
  std::string png = good.substr(0, 22) + "\x89PNG\r\n\x1a\n" + std::string(40, '\0');
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"type 3", badType},
      {"image cut short", good.substr(0, good.size() - 1)},
      {"image offset past the end", offsetPast},
      {"compressed image", compressed},
      {"png image", png},
      {"no images", std::string("\0\0\x02\0\0\0", 6)},
      {"a BMP header alone", "BM"},
  };
  for (const auto& c : cases) {
    platform::PointerImage p;
    EXPECT_FALSE(DecodeCursorFile(c.bytes, p)) << c.what;
    // A refused file must leave no half-decoded pixels in the result.
    EXPECT_TRUE(p.rgba.empty()) << c.what;
  }
}

TEST(CursorFile, OversizedImagesAreRefused) {
  // The directory entry says 0 (256), the header 300 wide: only the header counts.
  std::string image = Dib(16, 16, 1, {0, 0xFFFFFF}, [](int, int) { return 0u; }, [](int, int) { return false; });
  // Bytes 4 to 7 hold the width, low byte first: 300 is 0x012C, so 0x2C goes here and 0x01 next;
  // the upper two are already zero.
  image[4] = static_cast<char>(300 & 0xFF);
  image[5] = static_cast<char>(300 >> 8);
  platform::PointerImage p;
  EXPECT_FALSE(DecodeCursorFile(Directory(2, 0, 0, 0, image), p));
}

}  // namespace
}  // namespace talemill::test
