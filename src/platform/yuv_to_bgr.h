#pragma once
// A movie frame's YUV 4:2:0 picture (limited range, the usual standard-definition colours)
// converted at its own size into 24-bit BGR rows, two to three times as fast as swscale's
// unscaled conversion. The vector loops (AVX-512 BW: 64 pixels a step, AVX2: 32) do the plain
// loop's integer arithmetic, so all give the same pixels; the plain one alone is far slower than
// swscale and only finishes the rows' last pixels.
#include <cstddef>
#include <cstdint>

namespace talemill::platform {

struct YuvPicture {
  const uint8_t* planes[3];  // Y, U, V
  ptrdiff_t strides[3];
  int width, height;
};

// Row y of the picture goes to `dst + y * dstStride` (a negative stride writes bottom-up), by the
// widest vector loop this processor has. False, and nothing written, when it has none (AVX2 at
// least).
bool YuvToBgr(const YuvPicture& src, uint8_t* dst, ptrdiff_t dstStride);

// The same by one loop (tests compare them); false when this processor lacks it.
enum class YuvLoop { kPlain, kAvx2, kAvx512 };
bool YuvToBgrWith(YuvLoop loop, const YuvPicture& src, uint8_t* dst, ptrdiff_t dstStride);

}  // namespace talemill::platform
