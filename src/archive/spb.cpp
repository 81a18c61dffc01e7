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
#include <vector>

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

struct GroupHeader {
  uint8_t width;   // bits per value
  uint8_t header;  // bits the header takes
  uint8_t total;   // header and four values
};
constexpr GroupHeader Header(uint8_t width, uint8_t header) {
  return GroupHeader{width, header, static_cast<uint8_t>(header + 4 * width)};
}
constexpr GroupHeader kGroupHeaders[16] = {
    Header(0, 3), Header(0, 3), Header(3, 3), Header(3, 3), Header(4, 3), Header(4, 3), Header(5, 3), Header(5, 3),
    Header(6, 3), Header(6, 3), Header(7, 3), Header(7, 3), Header(8, 3), Header(8, 3), Header(1, 4), Header(2, 4),
};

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

// Group width from its code; `extra` reads the one bit that code 7 needs.
inline unsigned WidthFor(uint32_t code, uint32_t extraBit) {
  if (code == 0) return 0;
  if (code == 7) return 1 + extraBit;
  return code + 2;
}

// Decodes one plane; false when the input ran out (the picture keeps what was stored).
[[gnu::always_inline]] inline bool DecodePlaneWith(BitReader& in, uint8_t* plane, size_t total) {
  in.Refill();
  if (!in.Has(8)) return false;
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
    const uint32_t bits = static_cast<uint32_t>(((window << g.header) >> 1) >> (63 - 4 * n));
    if (n == 8) {
      to[0] = static_cast<uint8_t>(bits >> 24);
      to[1] = static_cast<uint8_t>(bits >> 16);
      to[2] = static_cast<uint8_t>(bits >> 8);
      to[3] = v = static_cast<uint8_t>(bits);
      continue;
    }
    // Two values at a time from a table of their changes; n = 0 finds zero changes.
    const uint16_t* sums = kPairSums.data() + PairBase(n);
    const uint32_t pairMask = (1u << (2 * n)) - 1;
    const uint16_t first = sums[(bits >> (2 * n)) & pairMask];
    const uint16_t second = sums[bits & pairMask];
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
    if (!in.Has(3)) return false;
    uint32_t code = in.Take(3);
    if (code == 7 && !in.Has(1)) return false;
    unsigned n = WidthFor(code, code == 7 ? in.Take(1) : 0);
    for (int i = 0; i < 4; ++i, ++pos) {
      if (n > 0) {
        if (!in.Has(n)) return false;
        uint32_t m = in.Take(n);
        v = n == 8 ? static_cast<uint8_t>(m) : ApplyDelta(v, m);
      }
      plane[pos] = v;
    }
  }
  return true;
}

// The reader is copied into a local for the loop: the plane's byte stores could otherwise
// alias its fields and keep them out of registers.
bool DecodePlane(BitReader& reader, uint8_t* plane, size_t total) {
  BitReader in = reader;
  const bool ok = DecodePlaneWith(in, plane, total);
  reader = in;
  return ok;
}

}  // namespace

bool DecodeSpb(const uint8_t* src, size_t srcSize, Surface& out) {
  if (srcSize < 4) return false;
  const int width = (src[0] << 8) | src[1];
  const int height = (src[2] << 8) | src[3];
  const uint64_t total = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (width == 0 || height == 0 || total > kSpbMaxPixels) return false;

  const size_t planeSize = static_cast<size_t>(total) + kGroupSlack;
  std::vector<uint8_t> planes(3 * planeSize, 0);
  BitReader in(src + 4, srcSize - 4);
  for (int c = 0; c < 3; ++c) {
    if (!DecodePlane(in, planes.data() + c * planeSize, static_cast<size_t>(total))) break;
  }

  Surface pic;
  ResizeSurface(pic, width, height, 24);
  const uint8_t* blue = planes.data();
  const uint8_t* green = blue + planeSize;
  const uint8_t* red = green + planeSize;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pic.Row(y);
    const size_t start = static_cast<size_t>(y) * width;
    if ((y & 1) == 0) {
      for (int x = 0; x < width; ++x) {
        row[3 * x] = blue[start + x];
        row[3 * x + 1] = green[start + x];
        row[3 * x + 2] = red[start + x];
      }
    } else {
      for (int x = 0; x < width; ++x) {
        const size_t i = start + (width - 1 - x);
        row[3 * x] = blue[i];
        row[3 * x + 1] = green[i];
        row[3 * x + 2] = red[i];
      }
    }
  }
  out = std::move(pic);
  return true;
}

}  // namespace talemill
