/*
 * Packs the screen surface into tight RGB bytes and hands them to libpng's simplified write
 * interface, with a black picture standing in for a surface that cannot be read.
 */
#include "platform/png_frames.h"

#include <png.h>

#include <vector>

#include "core/surface.h"

namespace talemill::platform {

namespace {

// Top-down RGB bytes of the surface (24-bit BGR or 8-bit with a palette, bottom-up rows).
std::vector<uint8_t> SurfaceToRgb(const Surface& s) {
  std::vector<uint8_t> rgb(static_cast<size_t>(s.width) * s.height * 3);
  uint8_t* out = rgb.data();
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* row = s.Row(y);
    for (int x = 0; x < s.width; ++x, out += 3) {
      if (s.bitsPerPixel == 8) {
        // A palette entry holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
        // 0xFF8040 is written as FF, 80, 40.
        uint32_t c = s.palette[row[x]];
        out[0] = static_cast<uint8_t>(c >> 16);
        out[1] = static_cast<uint8_t>(c >> 8);
        out[2] = static_cast<uint8_t>(c);
      } else {
        out[0] = row[x * 3 + 2];
        out[1] = row[x * 3 + 1];
        out[2] = row[x * 3];
      }
    }
  }
  return rgb;
}

}  // namespace

bool WriteSurfacePng(const std::string& path, const Surface* screen, int width, int height) {
  // A pixel buffer shorter than stride times height also takes the black path, because
  // SurfaceToRgb reads rows without checking.
  const bool usable = screen && !screen->Empty() &&
                      (screen->bitsPerPixel == 24 || screen->bitsPerPixel == 8) &&
                      screen->pixels.size() >= static_cast<size_t>(screen->stride) * screen->height;
  std::vector<uint8_t> rgb;
  if (usable) {
    rgb = SurfaceToRgb(*screen);
    width = screen->width;
    height = screen->height;
  } else {
    if (width <= 0 || height <= 0) return false;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows follow each other without padding.
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace talemill::platform
