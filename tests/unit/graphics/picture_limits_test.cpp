// Pictures may not claim more than their files can hold, and decoded pictures share one budget.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include "core/exit.h"
#include "graphics/bmp.h"
#include "graphics/jpeg.h"
#include "graphics/loader.h"
#include "graphics_test_util.h"
#include "test_support.h"

namespace talemill::test {
namespace {

// A grey w x h JPEG from libjpeg-turbo.
std::string GreyJpeg(int w, int h) {
  tjhandle enc = tjInitCompress();
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3, 128);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(enc, rgb.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0), 0);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  tjDestroy(enc);
  return bytes;
}

// The same JPEG with its frame header claiming w x h.
std::string ClaimSize(std::string jpeg, int w, int h) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (static_cast<uint8_t>(jpeg[i]) == 0xFF && static_cast<uint8_t>(jpeg[i + 1]) == 0xC0) {
      jpeg[i + 5] = static_cast<char>(h >> 8), jpeg[i + 6] = static_cast<char>(h & 0xFF);
      jpeg[i + 7] = static_cast<char>(w >> 8), jpeg[i + 8] = static_cast<char>(w & 0xFF);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// A BMP header claiming w x h with the given compression and `extra` bytes after it.
std::string ClaimingBmp(int w, int h, uint32_t compression, size_t extra) {
  std::string f = MakeBmp(1, 1, 24, {}, {std::string(3, '\0')});
  f.resize(54);
  for (int k = 0; k < 4; ++k) {
    f[18 + k] = static_cast<char>((static_cast<uint32_t>(w) >> (8 * k)) & 0xFF);
    f[22 + k] = static_cast<char>((static_cast<uint32_t>(h) >> (8 * k)) & 0xFF);
    f[30 + k] = static_cast<char>((compression >> (8 * k)) & 0xFF);
  }
  f += std::string(extra, '\0');
  return f;
}

TEST(PictureLimits, TinyFilesClaimingHugePicturesAreRefused) {
  Surface s;
  EXPECT_FALSE(DecodeBmp(ClaimingBmp(16384, 16384, 1, 8), s)) << "62-byte run-length BMP";
  EXPECT_FALSE(DecodeBmp(ClaimingBmp(16384, 16384, 0, 8), s)) << "uncompressed rows absent";
  EXPECT_FALSE(DecodeBmp(ClaimingBmp(16385, 1, 0, 16385 * 3 + 1), s)) << "a side above 16384";
  EXPECT_TRUE(s.Empty());
  EXPECT_TRUE(DecodeBmp(ClaimingBmp(64, 64, 1, 8), s)) << "a claim the bytes can hold";
  EXPECT_EQ(s.width, 64);

  const std::string jpeg = GreyJpeg(16, 16);
  Surface j;
  ASSERT_TRUE(DecodeJpeg(jpeg, j));
  EXPECT_EQ(j.width, 16);
  Surface big;
  EXPECT_FALSE(DecodeJpeg(ClaimSize(jpeg, 16384, 16384), big)) << jpeg.size() << "-byte JPEG";
  EXPECT_TRUE(big.pixels.empty());
}

struct BudgetFixture : GraphicsFixture {
  std::string dir;
  BudgetFixture() : GraphicsFixture(64, 48) {
    dir = MakeTestDir(std::string("picture_limits/") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    st.shell.gameDir = dir;
    WriteFile(dir + "/p.bmp", MakeBmp(100, 100, 24, {}, std::vector<std::string>(100, std::string(300, '\x40'))));
  }
};

TEST(PictureLimits, DecodedPicturesShareOneBudget) {
  BudgetFixture f;
  const int64_t one = 100 * 100 * 3;
  f.st.graphics.pictureBudget->limitBytes = 2 * one + 1000;
  Sprite a, b, c;
  LoadSpriteImage(f.st, a, "p.bmp");
  LoadSpriteImage(f.st, b, ":c;p.bmp");
  EXPECT_EQ(f.st.graphics.pictureBudget->usedBytes, 2 * one);
  // Past the budget the load fails as a missing picture does.
  EXPECT_THROW(LoadSpriteImage(f.st, c, ":a;p.bmp"), EngineExit);
  f.st.graphics.blankOnMissing = true;
  Sprite d;
  LoadSpriteImage(f.st, d, ":a;p.bmp");
  EXPECT_TRUE(d.HasSurface()) << "the blank that stands for a missing picture";
  // A freed picture gives its bytes back.
  ClearSprite(a);
  EXPECT_LE(f.st.graphics.pictureBudget->usedBytes, 2 * one);
  Sprite e;
  f.st.graphics.blankOnMissing = false;
  LoadSpriteImage(f.st, e, ":a;p.bmp");
  EXPECT_TRUE(e.HasSurface());
  { Sprite scoped = std::move(e); }
  ClearSprite(b);
  ClearSprite(d);
  EXPECT_EQ(f.st.graphics.pictureBudget->usedBytes, 0);
}

}  // namespace
}  // namespace talemill::test
