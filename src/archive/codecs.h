#pragma once
// The two entry codecs. Both decode from memory and stop quietly at the end of their input.
#include <cstddef>
#include <cstdint>

namespace talemill {

struct Surface;

// Expands an LZSS stream of `srcSize` bytes into `out`, which holds `outSize` bytes: at most
// `outSize` bytes are produced and whatever the stream does not fill is set to zero.
// Returns the number of bytes the stream produced.
size_t DecodeLzss(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize);

// Largest picture an SPB stream may describe.
inline constexpr uint64_t kSpbMaxPixels = 64ull * 1024 * 1024;

// Decodes an SPB picture into `out` (24-bit, bottom-up). A stream that ends early leaves the rest
// black. False, with `out` untouched, when the header is missing, the width or height is 0, or
// the picture has more than kSpbMaxPixels pixels.
bool DecodeSpb(const uint8_t* src, size_t srcSize, Surface& out);

}  // namespace talemill
