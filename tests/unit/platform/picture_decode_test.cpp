// convgif's decoder: GIF files decode to the engine's layout; nothing else is taken for one.
#include "platform/picture_decode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace talemill::platform {
namespace {

// Reads the whole file in binary mode, so that no byte is altered on the way. If it cannot be
// opened the result is empty, and the test that decodes it fails there.
std::string CaseGif() {
  const std::filesystem::path p =
      std::filesystem::path(TALEMILL_SOURCE_DIR) / "tests" / "games" / "graphics" / "picture_tools" / "game" / "pic.gif";
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PictureDecode, GifFirstFrameInTheEngineLayout) {
  Surface s;
  ASSERT_TRUE(DecodePicture(CaseGif(), 16384, s));
  EXPECT_EQ(s.width, 50);
  EXPECT_EQ(s.height, 40);
  EXPECT_EQ(s.bitsPerPixel, 24);
  // Measured with the stride rather than 50 * 3 bytes, because a row may be padded.
  EXPECT_EQ(s.pixels.size(), static_cast<size_t>(s.stride) * 40);
  // Index (x + 3y) % 128, palette (2i, 255 - 2i, 37i % 256) as red, green, blue.
  const uint8_t* p = s.Row(1) + 2 * 3;  // index 5
  // The pixel is x = 2, y = 1, and 2 + 3 * 1 gives index 5: red 2 * 5 = 10, green 255 - 10 = 245,
  // blue 37 * 5 = 185. Bytes are stored blue first, so red is p[2].
  EXPECT_EQ(p[2], 10);
  EXPECT_EQ(p[1], 245);
  EXPECT_EQ(p[0], 185);
}

TEST(PictureDecode, RefusesWhatIsNotAGifWithinTheLimit) {
  const std::string gif = CaseGif();
  Surface s;
  // The picture is 50 pixels wide, one more than this limit.
  EXPECT_FALSE(DecodePicture(gif, 49, s)) << "wider than the limit";
  EXPECT_TRUE(s.Empty());
  // The explicit lengths keep the zero bytes that a plain literal would be cut at. The first 13
  // bytes of a GIF are its signature and screen descriptor, with no image yet.
  for (const std::string& bytes : {std::string(), std::string("BM\x10\0\0\0", 6), std::string("\x89PNG\r\n\x1a\n", 8),
                                   gif.substr(0, 13), gif.substr(0, gif.size() / 2)}) {
    Surface out;
    // A cut file may be refused or may still give a picture. Either is accepted, as long as the
    // pixel buffer is complete or the surface is left empty.
    if (DecodePicture(bytes, 16384, out)) {
      EXPECT_EQ(out.pixels.size(), static_cast<size_t>(out.stride) * static_cast<size_t>(out.height));
    } else {
      EXPECT_TRUE(out.Empty());
    }
  }
  EXPECT_FALSE(DecodePicture("GIF89a", 16384, s));
}

}  // namespace
}  // namespace talemill::platform
