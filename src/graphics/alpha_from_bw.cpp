/*
 * Builds a double-width strip from two versions of a picture, colour on the left and a grey mask
 * on the right, and trims clear edges off such a strip. In the mask 0 is opaque and 255 clear.
 * Trimming judges by the mask half alone and expects 24-bit pixels.
 */
#include "graphics/alpha_from_bw.h"

#include <algorithm>
#include <cstring>

namespace talemill {

namespace {

bool ColumnClear(const Surface& s, int half, int x) {
  for (int y = 0; y < s.height; ++y) {
    // One byte is enough, as the mask's three channels are written equal.
    if (s.Row(y)[(half + x) * 3] != 255) return false;
  }
  return true;
}

bool RowClear(const Surface& s, int half, int y) {
  const uint8_t* m = s.Row(y) + half * 3;
  for (int x = 0; x < half; ++x) {
    if (m[x * 3] != 255) return false;
  }
  return true;
}

}  // namespace

Surface AlphaFromBlackAndWhite(const Surface& b, const Surface& w) {
  Surface out;
  if (b.Empty() || b.width != w.width || b.height != w.height || b.bitsPerPixel != 24 || w.bitsPerPixel != 24) return out;
  ResizeSurface(out, 2 * b.width, b.height, 24);
  for (int y = 0; y < b.height; ++y) {
    const uint8_t* pb = b.Row(y);
    const uint8_t* pw = w.Row(y);
    uint8_t* colour = out.Row(y);
    uint8_t* mask = colour + b.width * 3;
    std::memcpy(colour, pb, static_cast<size_t>(b.width) * 3);
    for (int x = 0; x < b.width; ++x, pb += 3, pw += 3, mask += 3) {
      // Grey 100 over black and 227 over white give (681 - 300) / 3 = 127.
      int m = 0;
      if (std::memcmp(pb, pw, 3) != 0) {
        // A version over white darker than over black is not a picture over white: held at 0.
        m = std::clamp(((pw[0] + pw[1] + pw[2]) - (pb[0] + pb[1] + pb[2])) / 3, 0, 255);
      }
      mask[0] = mask[1] = mask[2] = static_cast<uint8_t>(m);
    }
  }
  return out;
}

Surface TrimClear(const Surface& s) {
  const int half = s.width / 2;
  // Both sides lose the same number of columns, so the centre stays put; a clear half 5 wide stops
  // at [2, 3).
  int left = 0, right = half;  // [left, right)
  while (right - left >= 2 && ColumnClear(s, half, left) && ColumnClear(s, half, right - 1)) ++left, --right;
  int top = 0;
  while (top < s.height && RowClear(s, half, top)) ++top;
  Surface out;
  const int w = right - left, h = s.height - top;
  // A fully clear strip has no rows left and comes back empty.
  if (w <= 0 || h <= 0) return out;
  ResizeSurface(out, 2 * w, h, 24);
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = s.Row(top + y);
    uint8_t* d = out.Row(y);
    std::memcpy(d, in + left * 3, static_cast<size_t>(w) * 3);
    std::memcpy(d + w * 3, in + (half + left) * 3, static_cast<size_t>(w) * 3);
  }
  return out;
}

}  // namespace talemill
