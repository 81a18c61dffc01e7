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
[[gnu::always_inline]] inline void DecodeToken(BitReader& in, uint8_t* out, size_t outSize, size_t& o) {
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
  if (o + 24 <= outSize && distance >= 8) {
    // Whole words; a word never reads bytes this run has yet to write. What lands past the
    // run's end is overwritten by the next token.
    uint64_t a, b, c;
    std::memcpy(&a, from, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(&b, from + 8, 8);
    std::memcpy(to + 8, &b, 8);
    std::memcpy(&c, from + 16, 8);
    std::memcpy(to + 16, &c, 8);
    o += n;
    return;
  }
  n = std::min(n, outSize - o);
  for (size_t i = 0; i < n; ++i) to[i] = from[i];  // a run may repeat bytes it has just made
  o += n;
}

}  // namespace

size_t DecodeLzss(const uint8_t* src, size_t srcSize, uint8_t* out, size_t outSize) {
  BitReader in(src, srcSize);
  size_t o = 0;
  if (DecodeWarmUp(in, out, std::min<size_t>(outSize, 256), outSize, o)) {
    // Fresh locals that nothing else has seen, so the byte stores cannot alias them and they
    // stay in registers.
    BitReader r = in;
    size_t at = o;
    // Four tokens take at most 52 bits, so one refill covers them while input lasts.
    while (at + 4 * 17 <= outSize && r.Plenty()) {
      r.Refill();
      DecodeToken(r, out, outSize, at);
      DecodeToken(r, out, outSize, at);
      DecodeToken(r, out, outSize, at);
      DecodeToken(r, out, outSize, at);
    }
    while (at < outSize) {
      r.Refill();
      if (!r.Has(1) || !r.Has(r.Peek(1) ? kLiteralBits : kCopyBits)) break;
      DecodeToken(r, out, outSize, at);
    }
    o = at;
  }
  if (o < outSize) std::memset(out + o, 0, outSize - o);
  return o;
}

}  // namespace talemill
