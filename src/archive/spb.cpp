// SPB pictures: u16 width, u16 height, then the blue, green and red planes as bit streams.
// A plane is the first value in 8 bits, then groups of four values: a 3-bit code gives the bit
// width n of the group (0: repeat the value, 7: one more bit picks 1 or 2, else code + 2), and
// each n-bit number m is a new value (n = 8) or a delta (odd m adds (m + 1) / 2, even m takes
// m / 2 away). Values run left to right on even rows and right to left on odd rows.
//
// Values go straight into the picture's bottom-up BGR rows: a cursor walks the serpentine path,
// four values at a time while a group stays inside one row.
#include <array>
#include <cstring>

#include "archive/bit_reader.h"
#include "archive/codecs.h"
#include "core/surface.h"

namespace talemill {

namespace {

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

// Where the next value of one plane goes, walking the rows in serpentine order.
class PlaneCursor {
 public:
  PlaneCursor(Surface& s, int channel)
      : s_(s), width_(s.width), height_(s.height), channel_(channel), left_(s.width) {
    dst_ = s.Row(0) + channel;
  }

  bool Done() const { return row_ >= height_; }

  void Put(uint8_t v) {
    if (Done()) return;  // the last group may run past the picture
    *dst_ = v;
    if (--left_ > 0) {
      dst_ += step_;
      return;
    }
    // Next row, the other way round.
    if (++row_ >= height_) return;
    step_ = -step_;
    left_ = width_;
    dst_ = s_.Row(row_) + channel_ + (step_ < 0 ? 3 * (width_ - 1) : 0);
  }

  void Put4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    if (left_ > 4) {  // all four inside the row, with one still to come after them
      dst_[0] = a;
      dst_[step_] = b;
      dst_[2 * step_] = c;
      dst_[3 * step_] = d;
      dst_ += 4 * step_;
      left_ -= 4;
      return;
    }
    Put(a);
    Put(b);
    Put(c);
    Put(d);
  }

 private:
  Surface& s_;
  const int width_, height_;  // copies: the pixel stores could alias the surface's fields
  const int channel_;
  uint8_t* dst_;
  int step_ = 3;
  int left_;
  int row_ = 0;
};

// Decodes one plane into the picture; false when the input ran out (what was not reached stays
// black).
[[gnu::always_inline]] inline bool DecodePlaneWith(BitReader& in, PlaneCursor& out) {
  in.Refill();
  if (!in.Has(8)) return false;
  uint8_t v = static_cast<uint8_t>(in.Take(8));
  out.Put(v);
  // A group takes at most 35 bits, so one refill covers it while input lasts. The top four
  // bits give the width and the group's length (code 7 takes one header bit more), so the
  // reader moves on in one step and the values are taken from the bits it moved over.
  while (!out.Done() && in.Plenty()) {
    in.Refill();
    const GroupHeader g = kGroupHeaders[in.Peek(4)];
    const uint64_t window = in.Window();
    in.Consume(g.total);
    // The group's 4n value bits, right-aligned (n = 0 gives no bits).
    const uint32_t bits = static_cast<uint32_t>(((window << g.header) >> 1) >> g.valueShift);
    if (g.width == 8) {
      v = static_cast<uint8_t>(bits);
      out.Put4(static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8), v);
      continue;
    }
    // Two values at a time from a table of their changes; n = 0 finds zero changes.
    const uint16_t* sums = kPairSums.data() + g.pairBase;
    const uint16_t first = sums[(bits >> g.pairShift) & g.pairMask];
    const uint16_t second = sums[bits & g.pairMask];
    const uint8_t v1 = static_cast<uint8_t>(v + (first >> 8));
    const uint8_t v3 = static_cast<uint8_t>(v1 + (second >> 8));
    out.Put4(static_cast<uint8_t>(v + first), v1, static_cast<uint8_t>(v1 + second), v3);
    v = v3;
  }
  // The last few bytes: every read is checked, so a value is stored only when it came whole.
  while (!out.Done()) {
    in.Refill();
    if (!in.Has(3)) return false;
    uint32_t code = in.Take(3);
    if (code == 7 && !in.Has(1)) return false;
    unsigned n = WidthFor(code, code == 7 ? in.Take(1) : 0);
    for (int i = 0; i < 4; ++i) {
      if (n > 0) {
        if (!in.Has(n)) return false;
        uint32_t m = in.Take(n);
        v = n == 8 ? static_cast<uint8_t>(m) : ApplyDelta(v, m);
      }
      out.Put(v);
    }
  }
  return true;
}

// The reader and the cursor are copied into locals for the loop: the picture's byte stores
// could otherwise alias their fields and keep them out of registers.
bool DecodePlane(BitReader& reader, Surface& pic, int channel) {
  BitReader in = reader;
  PlaneCursor out(pic, channel);
  const bool ok = DecodePlaneWith(in, out);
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
  if (width > kMaxPictureSide || height > kMaxPictureSide || !PlausibleCompressedSize(width, height, srcSize)) {
    return false;
  }

  Surface pic;
  ResizeSurface(pic, width, height, 24);  // black where the input does not reach
  BitReader in(src + 4, srcSize - 4);
  for (int c = 0; c < 3 && DecodePlane(in, pic, c); ++c) {
  }
  out = std::move(pic);
  return true;
}

}  // namespace talemill
