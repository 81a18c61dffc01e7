/*
 * Scales by area averaging: each target pixel maps to a block of source pixels, whose channel sums
 * are divided by the block's size. Unusable depths or empty rectangles leave the target untouched.
 */
#include "graphics/stretch.h"

#include <algorithm>

namespace talemill {

void StretchAverage(const Surface& src, const Rect& from, Surface& dst, const Rect& to) {
  if (src.bitsPerPixel != 24 || dst.bitsPerPixel != 24) return;
  const int64_t sw = from.right - from.left + 1, sh = from.bottom - from.top + 1;
  const int64_t dw = to.right - to.left + 1, dh = to.bottom - to.top + 1;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  for (int64_t y = 0; y < dh; ++y) {
    // y1 is exclusive. When enlarging, the max keeps one row: sh 2, dh 4, y 0 gives 0 and 0,
    // raised to 1.
    const int64_t y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
    uint8_t* d = dst.Row(static_cast<int>(to.top + y)) + to.left * 3;
    for (int64_t x = 0; x < dw; ++x, d += 3) {
      const int64_t x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
      uint64_t sum[3] = {0, 0, 0};
      for (int64_t sy = y0; sy < y1; ++sy) {
        const uint8_t* s = src.Row(static_cast<int>(from.top + sy)) + (from.left + x0) * 3;
        for (int64_t sx = x0; sx < x1; ++sx, s += 3) sum[0] += s[0], sum[1] += s[1], sum[2] += s[2];
      }
      const uint64_t count = static_cast<uint64_t>((y1 - y0) * (x1 - x0));
      // Adding half the count rounds to nearest: 7 over 4 pixels gives 2.
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
}

}  // namespace talemill
