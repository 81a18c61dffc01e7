// LZSS entries: a 256-byte ring that starts as spaces (bytes 0-238, the rest zero here) with the
// write position at 239. Each token is a flag bit: 1 and an 8-bit literal, or 0, an 8-bit ring
// position and a 4-bit length, copying length + 2 bytes from the ring. The stream ends when a
// token cannot be read whole.
//
// Once 256 bytes are out, the ring is exactly the last 256 output bytes, so copies read the
// output itself (position p is `distance` bytes back); before that the ring is kept by hand.
#include <algorithm>
#include <array>
#include <cstring>

#include "archive/bit_reader.h"
#include "archive/codecs.h"

namespace talemill {

namespace {

constexpr unsigned kLiteralBits = 9;
constexpr unsigned kCopyBits = 13;
constexpr unsigned kRingStart = 239;

// The first `warm` output bytes (a copy may run a little past them), with an explicit ring.
// Returns false when the stream ended.
bool DecodeWarmUp(BitReader& in, uint8_t* out, size_t warm, size_t outSize, size_t& o) {
  std::array<uint8_t, 256> ring{};
  std::memset(ring.data(), ' ', kRingStart);
  uint8_t w = kRingStart;
  while (o < warm) {
    in.Refill();
    if (!in.Has(1)) return false;
    if (in.Peek(1)) {
      if (!in.Has(kLiteralBits)) return false;
      uint8_t b = static_cast<uint8_t>(in.Take(kLiteralBits));
      out[o++] = b;
      ring[w++] = b;
    } else {
      if (!in.Has(kCopyBits)) return false;
      uint32_t t = in.Take(kCopyBits);
      uint8_t p = static_cast<uint8_t>(t >> 4);
      size_t n = std::min<size_t>((t & 15) + 2, outSize - o);
      for (size_t i = 0; i < n; ++i) {
        uint8_t b = ring[p++];
        out[o++] = b;
        ring[w++] = b;
      }
    }
  }
  return true;
}

// One token once the output holds 256 bytes; the caller made sure the bits are there.
inline void DecodeToken(BitReader& in, uint8_t* out, size_t outSize, size_t& o) {
  if (in.Peek(1)) {
    out[o++] = static_cast<uint8_t>(in.Take(kLiteralBits));
    return;
  }
  uint32_t t = in.Take(kCopyBits);
  // The byte at ring position p was written `distance` bytes ago (256 when p is the write slot).
  uint32_t w = static_cast<uint32_t>((kRingStart + o) & 255);
  uint32_t distance = ((w - (t >> 4) - 1) & 255) + 1;
  size_t n = (t & 15) + 2;
  const uint8_t* from = out + o - distance;
  uint8_t* to = out + o;
  if (o + n <= outSize) {
    if (distance >= n) {
      std::memcpy(to, from, n);
    } else {
      for (size_t i = 0; i < n; ++i) to[i] = from[i];  // the run repeats bytes it has just made
    }
    o += n;
  } else {
    n = outSize - o;
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
    o = outSize;
  }
}

}  // namespace

size_t DecodeLzss(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize) {
  BitReader in(src, srcSize);
  size_t o = 0;
  bool more = DecodeWarmUp(in, out, std::min<size_t>(outSize, 256), outSize, o);
  if (more) {
    // Four tokens take at most 52 bits, so one refill covers them while input lasts.
    while (o + 4 * 17 <= outSize && in.Plenty()) {
      in.Refill();
      DecodeToken(in, out, outSize, o);
      DecodeToken(in, out, outSize, o);
      DecodeToken(in, out, outSize, o);
      DecodeToken(in, out, outSize, o);
    }
    while (o < outSize) {
      in.Refill();
      if (!in.Has(1) || !in.Has(in.Peek(1) ? kLiteralBits : kCopyBits)) break;
      DecodeToken(in, out, outSize, o);
    }
  }
  std::memset(out + o, 0, outSize - o);
  return o;
}

}  // namespace talemill
