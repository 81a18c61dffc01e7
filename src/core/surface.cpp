/*
 * Sizes a surface's zeroed pixel buffer, with rows padded to the stride, and fills it with one
 * colour.
 */
#include "core/surface.h"

#include <algorithm>

namespace talemill {

void ResizeSurface(Surface& s, int w, int h, int bitsPerPixel) {
  s.width = std::max(w, 0);
  s.height = std::max(h, 0);
  s.bitsPerPixel = bitsPerPixel;
  // Five 24-bit pixels need 15 bytes, so their stride is 16.
  s.stride = StrideFor(s.width, bitsPerPixel);
  s.pixels.assign(static_cast<size_t>(s.stride) * s.height, 0);
  s.lease.Release();  // new pixels: no longer the decoded picture
}

void FillSurface(Surface& s, uint32_t rgb) {
  // At other depths `rgb` is ignored and every byte becomes 0.
  if (s.bitsPerPixel != 24) {
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    return;
  }
  const uint8_t b = rgb & 0xFF, g = (rgb >> 8) & 0xFF, r = (rgb >> 16) & 0xFF;
  for (int y = 0; y < s.height; ++y) {
    uint8_t* p = s.Row(y);
    for (int x = 0; x < s.width; ++x, p += 3) {
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
}

}  // namespace talemill
