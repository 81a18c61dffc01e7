// SPB pictures: u16 width, u16 height, then the blue, green and red planes as bit streams.
// A plane is the first value in 8 bits, then groups of four values: a 3-bit code gives the bit
// width n of the group (0: repeat the value, 7: one more bit picks 1 or 2, else code + 2), and
// each n-bit number m is a new value (n = 8) or a delta (odd m adds (m + 1) / 2, even m takes
// m / 2 away). Values run left to right on even rows and right to left on odd rows.
//
// Each plane is decoded into a plain buffer in that serpentine order, then the three are woven
// into the bottom-up BGR rows.
#include <array>
#include <cstring>
#include <memory>

#include "archive/bit_reader.h"
#include "archive/codecs.h"
#include "core/surface.h"

namespace talemill {

namespace {

constexpr size_t kGroupSlack = 4;  // the last group may run past the picture

// The change an n-bit number m makes (the same for every n): odd m adds (m + 1) / 2, even m
// takes m / 2 away.
constexpr std::array<uint8_t, 256> MakeDeltas() {
  std::array<uint8_t, 256> d{};
  for (int m = 0; m < 256; ++m) d[m] = static_cast<uint8_t>((m & 1) ? (m + 1) / 2 : -(m / 2));
  return d;
}
constexpr std::array<uint8_t, 256> kDeltas = MakeDeltas();

inline uint8_t ApplyDelta(uint8_t v, uint32_t m) { return static_cast<uint8_t>(v + kDeltas[m & 255]); }

// For each width n below 8, the changes two n-bit values make: low byte the first value's
// change, high byte both changes together. The tables for n = 0 ... 7 lie one after the other.
constexpr size_t PairBase(unsigned n) { return ((size_t{1} << (2 * n)) - 1) / 3; }  // 4^0 + ... + 4^(n-1)
constexpr std::array<uint16_t, PairBase(8)> MakePairTables() {
  std::array<uint16_t, PairBase(8)> t{};
  for (unsigned n = 0; n < 8; ++n) {
    for (uint32_t i = 0; i < (1u << (2 * n)); ++i) {
      uint8_t a = kDeltas[i >> n], b = kDeltas[i & ((1u << n) - 1)];
      t[PairBase(n) + i] = static_cast<uint16_t>(a | (static_cast<uint8_t>(a + b) << 8));
    }
  }
  return t;
}
constexpr std::array<uint16_t, PairBase(8)> kPairSums = MakePairTables();

// Everything a group's first four bits decide, worked out once.
struct GroupHeader {
  uint8_t width;        // bits per value
  uint8_t header;       // bits the header takes
  uint8_t total;        // header and four values
  uint8_t valueShift;   // 63 - 4 * width: right-aligns the value bits
  uint8_t pairShift;    // 2 * width: the first pair's offset
  uint16_t pairBase;    // where this width's pair table starts
  uint32_t pairMask;    // two values' bits
};
constexpr GroupHeader Header(uint8_t width, uint8_t header) {
  return GroupHeader{width,
                     header,
                     static_cast<uint8_t>(header + 4 * width),
                     static_cast<uint8_t>(63 - 4 * width),
                     static_cast<uint8_t>(2 * width),
                     static_cast<uint16_t>(width < 8 ? PairBase(width) : 0),
                     width < 8 ? (1u << (2 * width)) - 1 : 0};
}
constexpr GroupHeader kGroupHeaders[16] = {
    Header(0, 3), Header(0, 3), Header(3, 3), Header(3, 3), Header(4, 3), Header(4, 3), Header(5, 3), Header(5, 3),
    Header(6, 3), Header(6, 3), Header(7, 3), Header(7, 3), Header(8, 3), Header(8, 3), Header(1, 4), Header(2, 4),
};

// Group width from its code; `extra` reads the one bit that code 7 needs.
inline unsigned WidthFor(uint32_t code, uint32_t extraBit) {
  if (code == 0) return 0;
  if (code == 7) return 1 + extraBit;
  return code + 2;
}

// Decodes one plane; returns how many values it stored, fewer than `total` when the input ran
// out (the rest of the plane is then not written).
[[gnu::always_inline]] inline size_t DecodePlaneWith(BitReader& in, uint8_t* plane, size_t total) {
  in.Refill();
  if (!in.Has(8)) return 0;
  uint8_t v = static_cast<uint8_t>(in.Take(8));
  plane[0] = v;
  size_t pos = 1;
  // A group takes at most 35 bits, so one refill covers it while input lasts. The top four
  // bits give the width and the group's length (code 7 takes one header bit more), so the
  // reader moves on in one step and the values are taken from the bits it moved over.
  while (pos < total && in.Plenty()) {
    in.Refill();
    const GroupHeader g = kGroupHeaders[in.Peek(4)];
    const uint64_t window = in.Window();
    in.Consume(g.total);
    uint8_t* to = plane + pos;
    pos += 4;
    const unsigned n = g.width;
    // The group's 4n value bits, right-aligned (n = 0 gives no bits).
    const uint32_t bits = static_cast<uint32_t>(((window << g.header) >> 1) >> g.valueShift);
    if (n == 8) {
      to[0] = static_cast<uint8_t>(bits >> 24);
      to[1] = static_cast<uint8_t>(bits >> 16);
      to[2] = static_cast<uint8_t>(bits >> 8);
      to[3] = v = static_cast<uint8_t>(bits);
      continue;
    }
    // Two values at a time from a table of their changes; n = 0 finds zero changes.
    const uint16_t* sums = kPairSums.data() + g.pairBase;
    const uint16_t first = sums[(bits >> g.pairShift) & g.pairMask];
    const uint16_t second = sums[bits & g.pairMask];
    const uint8_t v1 = static_cast<uint8_t>(v + (first >> 8));
    const uint8_t v3 = static_cast<uint8_t>(v1 + (second >> 8));
    to[0] = static_cast<uint8_t>(v + first);
    to[1] = v1;
    to[2] = static_cast<uint8_t>(v1 + second);
    to[3] = v = v3;
  }
  // The last few bytes: every read is checked, so a value is stored only when it came whole.
  while (pos < total) {
    in.Refill();
    if (!in.Has(3)) return pos;
    uint32_t code = in.Take(3);
    if (code == 7 && !in.Has(1)) return pos;
    unsigned n = WidthFor(code, code == 7 ? in.Take(1) : 0);
    for (int i = 0; i < 4; ++i, ++pos) {
      if (n > 0) {
        if (!in.Has(n)) return pos;
        uint32_t m = in.Take(n);
        v = n == 8 ? static_cast<uint8_t>(m) : ApplyDelta(v, m);
      }
      plane[pos] = v;
    }
  }
  return pos;
}

// The reader is copied into a local for the loop: the plane's byte stores could otherwise
// alias its fields and keep them out of registers. The part of the plane the input did not
// reach is black.
bool DecodePlane(BitReader& reader, uint8_t* plane, size_t total) {
  BitReader in = reader;
  const size_t stored = DecodePlaneWith(in, plane, total);
  reader = in;
  if (stored < total) std::memset(plane + stored, 0, total - stored);
  return stored >= total;
}

}  // namespace

bool DecodeSpb(const uint8_t* src, size_t srcSize, Surface& out) {
  if (srcSize < 4) return false;
  const int width = (src[0] << 8) | src[1];
  const int height = (src[2] << 8) | src[3];
  const uint64_t total = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (width == 0 || height == 0 || total > kSpbMaxPixels) return false;

  const size_t planeSize = static_cast<size_t>(total) + kGroupSlack;
  std::unique_ptr<uint8_t[]> planes(new uint8_t[3 * planeSize]);  // every value is written below
  BitReader in(src + 4, srcSize - 4);
  int decoded = 0;
  while (decoded < 3 && DecodePlane(in, planes.get() + decoded * planeSize, static_cast<size_t>(total))) ++decoded;
  for (int c = decoded + 1; c < 3; ++c) std::memset(planes.get() + c * planeSize, 0, static_cast<size_t>(total));

  Surface pic;
  ResizeSurface(pic, width, height, 24);
  const uint8_t* blue = planes.get();
  const uint8_t* green = blue + planeSize;
  const uint8_t* red = green + planeSize;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pic.Row(y);
    const size_t start = static_cast<size_t>(y) * width;
    if ((y & 1) == 0) {
      const uint8_t *b = blue + start, *g = green + start, *r = red + start;
      for (int x = 0; x < width; ++x, row += 3) {
        row[0] = b[x];
        row[1] = g[x];
        row[2] = r[x];
      }
    } else {
      const size_t last = start + width - 1;
      const uint8_t *b = blue + last, *g = green + last, *r = red + last;
      for (int x = 0; x < width; ++x, row += 3) {
        row[0] = b[-x];
        row[1] = g[-x];
        row[2] = r[-x];
      }
    }
  }
  out = std::move(pic);
  return true;
}

}  // namespace talemill
