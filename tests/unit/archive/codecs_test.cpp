/*
 * Holds the fast LZSS and SPB decoders to three measures: hand-built bit streams with known
 * output, random bytes compared with the bit-by-bit reference decoders, and round trips through
 * the pack tool's encoders. The Fast helpers turn a std::string into the pointer and length the
 * decoders take, and hand back the result for comparison. Random data comes from generators with
 * fixed seeds, so a failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>

#include "archive/codecs.h"
#include "core/surface.h"
#include "encoders.h"
#include "reference_codecs.h"

namespace talemill {
namespace {

using test::ReferenceLzss;
using test::ReferenceSpb;
using test::TestBitWriter;

std::vector<uint8_t> FastLzss(const std::string& in, size_t outSize) {
  std::vector<uint8_t> out(outSize, 0xAA);  // anything the decoder leaves would show
  DecodeLzss(reinterpret_cast<const uint8_t*>(in.data()), in.size(), out.data(), out.size());
  return out;
}

std::string Text(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(Lzss, HandMadeStreams) {
  struct Case {
    const char* what;
    std::string stream;
    size_t outSize;
    std::string expected;
  };
  // A token is flag 1 and an 8-bit literal, or flag 0, an 8-bit ring position and a 4-bit length
  // that copies length + 2 bytes. Writing starts at ring position 239, so in the run case x lands
  // at 239 and y at 240. The copy from 239 with length 4 then yields 6 bytes, rereading those it
  // has just written, for 8 in all.
  const Case cases[] = {
      {"literals", TestBitWriter().Put(1, 1).Put('A', 8).Put(1, 1).Put('B', 8).Bytes(), 2, "AB"},
      {"a copy from the untouched ring gives spaces", TestBitWriter().Put(0, 1).Put(5, 8).Put(1, 4).Bytes(), 3, "   "},
      {"length 15 copies 17 bytes", TestBitWriter().Put(0, 1).Put(0, 8).Put(15, 4).Bytes(), 17, std::string(17, ' ')},
      {"a run repeats what it has just written",
       TestBitWriter().Put(1, 1).Put('x', 8).Put(1, 1).Put('y', 8).Put(0, 1).Put(239, 8).Put(4, 4).Bytes(), 8,
       "xyxyxyxy"},
      {"output stops at the expanded size", TestBitWriter().Put(0, 1).Put(0, 8).Put(15, 4).Bytes(), 5, "     "},
      {"a short stream leaves zeros", TestBitWriter().Put(1, 1).Put('Q', 8).Bytes(), 4, std::string("Q\0\0\0", 4)},
      {"a token cut short yields nothing", TestBitWriter().Put(1, 1).Put('Q', 8).Put(0, 1).Put(3, 6).Bytes(), 3,
       std::string("Q\0\0", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(FastLzss(c.stream, c.outSize)), c.expected) << c.what;
    // The reference has to meet the same table, since the random test below takes its output as
    // the truth.
    EXPECT_EQ(Text(ReferenceLzss(c.stream, c.outSize)), c.expected) << c.what;
  }
}

TEST(Lzss, RandomStreamsMatchTheBitByBitDecoder) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    // With no header to get wrong, any bytes form a stream. Either the stream or the output may
    // run out first, and both sizes can be 0.
    std::string stream(rng() % 700, '\0');
    for (char& c : stream) c = static_cast<char>(rng());
    size_t outSize = rng() % 2000;
    ASSERT_EQ(FastLzss(stream, outSize), ReferenceLzss(stream, outSize)) << "round " << round;
  }
}

TEST(Lzss, EncoderRoundTrips) {
  std::mt19937 rng(11);
  std::vector<std::string> inputs = {"", "a", std::string(5000, 'z'), "the quick brown fox jumps over the lazy dog"};
  for (int i = 0; i < 20; ++i) {
    std::string s(rng() % 20000, '\0');
    // Between 2 and 255 different byte values: few of them give many repeats to copy, many give
    // mostly literals.
    int alphabet = 2 + static_cast<int>(rng() % 254);
    for (char& c : s) c = static_cast<char>(rng() % alphabet);
    inputs.push_back(s);
  }
  for (const std::string& in : inputs) {
    std::string packed = pack::EncodeLzss(in);
    // The expanded size has to be handed over, because the stream does not carry it.
    ASSERT_EQ(Text(FastLzss(packed, in.size())), in) << "size " << in.size();
  }
}

Surface FastSpb(const std::string& in) {
  Surface s;
  // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function that returns void.
  EXPECT_TRUE(DecodeSpb(reinterpret_cast<const uint8_t*>(in.data()), in.size(), s));
  return s;
}

// Header, then one plane's first value and groups; the other planes missing.
TestBitWriter SpbHeader(int w, int h) { return TestBitWriter().Put(static_cast<uint32_t>(w), 16).Put(static_cast<uint32_t>(h), 16); }

TEST(Spb, OneBitDeltasAndRepeats) {
  // 8 pixels in one row: first 10, code 7 + bit 0 (1-bit deltas 1,0,1,1), then code 0 (repeat).
  std::string s = SpbHeader(9, 1).Put(10, 8).Put(7, 3).Put(0, 1).Put(0b1011, 4).Put(0, 3).Put(0, 3).Bytes();
  // After the blue plane only 5 bits remain, 3 written and 2 of padding, too few for the 8-bit
  // first value of the green plane.
  Surface pic = FastSpb(s);
  const int expected[] = {10, 11, 11, 12, 13, 13, 13, 13, 13};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(pic.Row(0)[3 * x], expected[x]) << "x " << x;
  EXPECT_EQ(pic.Row(0)[1], 0);  // green and red planes absent: black
}

TEST(Spb, DeltaCodesAndLiterals) {
  // Code 1 is 3-bit deltas: m = 7 adds 4, m = 6 takes 3 away, m = 1 adds 1, m = 0 keeps.
  // Code 6 stores 8-bit values.
  std::string s = SpbHeader(9, 1).Put(100, 8).Put(1, 3).Put(7, 3).Put(6, 3).Put(1, 3).Put(0, 3)
                      .Put(6, 3).Put(1, 8).Put(2, 8).Put(255, 8).Put(0, 8).Bytes();
  Surface pic = FastSpb(s);
  const int expected[] = {100, 104, 101, 102, 102, 1, 2, 255, 0};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(pic.Row(0)[3 * x], expected[x]) << "x " << x;
}

// The group always holds four values but only three pixels are left, so the final 5 falls past the
// last row and must be dropped.
TEST(Spb, OddRowsRunRightToLeft) {
  // 2 x 2: values 1, 2 on row 0, then row 1 gets 3 at x 1 and 4 at x 0.
  std::string s = SpbHeader(2, 2).Put(1, 8).Put(6, 3).Put(2, 8).Put(3, 8).Put(4, 8).Put(5, 8).Bytes();
  Surface pic = FastSpb(s);
  EXPECT_EQ(pic.Row(0)[0], 1);
  EXPECT_EQ(pic.Row(0)[3], 2);
  EXPECT_EQ(pic.Row(1)[3], 3);
  EXPECT_EQ(pic.Row(1)[0], 4);
  // Bottom-up storage: the top row is the last in memory.
  EXPECT_EQ(pic.pixels[static_cast<size_t>(pic.stride)], 1);
}

// With one column each step leaves the row, by the right edge and the left edge in turn, so the
// five values 9 to 5 run straight down.
TEST(Spb, WidthOneGoesDownTheColumn) {
  std::string s = SpbHeader(1, 5).Put(9, 8).Put(6, 3).Put(8, 8).Put(7, 8).Put(6, 8).Put(5, 8).Bytes();
  Surface pic = FastSpb(s);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(pic.Row(y)[0], 9 - y) << "row " << y;
}

TEST(Spb, RefusesEmptyAndHugePictures) {
  struct Case {
    const char* what;
    std::string stream;
  };
  // 65535 x 1025 is 67,173,375 pixels, just over 64 x 1024 x 1024 = 67,108,864, while both sides
  // still fit their 16-bit fields.
  const Case cases[] = {
      {"no header", std::string("\x00\x01", 2)},
      {"width 0", SpbHeader(0, 10).Put(0, 8).Bytes()},
      {"height 0", SpbHeader(10, 0).Put(0, 8).Bytes()},
      {"more than 64 M pixels", SpbHeader(65535, 1025).Bytes()},
  };
  for (const Case& c : cases) {
    Surface s;
    // A marker value: a refused picture must leave the caller's surface width as it was.
    s.width = 77;
    EXPECT_FALSE(DecodeSpb(reinterpret_cast<const uint8_t*>(c.stream.data()), c.stream.size(), s)) << c.what;
    EXPECT_EQ(s.width, 77) << c.what;
  }
}

TEST(Spb, RandomStreamsMatchTheBitByBitDecoder) {
  std::mt19937 rng(3);
  for (int round = 0; round < 300; ++round) {
    int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 30);
    std::string s = SpbHeader(w, h).Bytes();
    // The 4 header bytes stay valid and up to 1499 random ones follow. A stream that ends early,
    // even right after the header, still counts as a picture.
    s.resize(4 + rng() % 1500);
    for (size_t i = 4; i < s.size(); ++i) s[i] = static_cast<char>(rng());
    Surface ref;
    ASSERT_TRUE(ReferenceSpb(s, ref));
    Surface fast = FastSpb(s);
    ASSERT_EQ(fast.pixels, ref.pixels) << "round " << round << " " << w << "x" << h;
  }
}

TEST(Spb, EncoderRoundTrips) {
  std::mt19937 rng(5);
  // 1 x 1 needs no group at all, 2 x 2 leaves its last group partly used, and 3 x 3 fills it
  // exactly (1 + 2 x 4 pixels).
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 3}, {17, 9}, {64, 33}};
  for (auto [w, h] : sizes) {
    pack::Picture pic{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    uint8_t v = 0;
    // About one byte in four is fresh and the others stay within 2 of the byte before, so the
    // planes mix small deltas with jumps.
    for (uint8_t& b : pic.bgr) b = v = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : v + rng() % 5 - 2);
    Surface s = FastSpb(pack::EncodeSpb(pic));
    ASSERT_EQ(s.width, w);
    ASSERT_EQ(s.height, h);
    for (int y = 0; y < h; ++y) {
      ASSERT_TRUE(std::equal(s.Row(y), s.Row(y) + w * 3, pic.bgr.begin() + static_cast<long>(y) * w * 3))
          << w << "x" << h << " row " << y;
    }
  }
}

}  // namespace
}  // namespace talemill
