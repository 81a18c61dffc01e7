#pragma once
// A movie frame's YUV 4:2:0 picture (limited range, the usual standard-definition colours)
// converted at its own size into 24-bit BGR rows, twice as fast as swscale's unscaled conversion.
// The plain loop and the vector one do the same integer arithmetic, so their pixels are the same;
// the plain one alone is far slower than swscale and only finishes the rows' last pixels.
#include <cstddef>
#include <cstdint>

namespace talemill::platform {

struct YuvPicture {
  const uint8_t* planes[3];  // Y, U, V
  ptrdiff_t strides[3];
  int width, height;
};

// Row y of the picture goes to `dst + y * dstStride` (a negative stride writes bottom-up). False,
// and nothing written, when this processor lacks the vector instructions (AVX2).
bool YuvToBgr(const YuvPicture& src, uint8_t* dst, ptrdiff_t dstStride);
// The same by the plain loop alone (tests compare the two).
void YuvToBgrPlain(const YuvPicture& src, uint8_t* dst, ptrdiff_t dstStride);

}  // namespace talemill::platform
