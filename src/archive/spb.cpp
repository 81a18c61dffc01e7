// SPB pictures: u16 width, u16 height, then the blue, green and red planes as bit streams.
// A plane is the first value in 8 bits, then groups of four values: a 3-bit code gives the bit
// width n of the group (0: repeat the value, 7: one more bit picks 1 or 2, else code + 2), and
// each n-bit number m is a new value (n = 8) or a delta (odd m adds (m + 1) / 2, even m takes
// m / 2 away). Values run left to right on even rows and right to left on odd rows.
//
// Each plane is decoded into a plain buffer in that serpentine order, then the three are woven
// into the bottom-up BGR rows.
#include <cstring>
#include <vector>

#include "archive/bit_reader.h"
#include "archive/codecs.h"
#include "core/surface.h"

namespace talemill {

namespace {

constexpr size_t kGroupSlack = 4;  // the last group may run past the picture

inline uint8_t ApplyDelta(uint8_t v, uint32_t m) {
  // odd m: + (m >> 1) + 1; even m: - (m >> 1), which is ~(m >> 1) + 1.
  uint32_t half = m >> 1;
  return static_cast<uint8_t>(v + ((half ^ ((m & 1) - 1)) + 1));
}

// Group width from its code; `extra` reads the one bit that code 7 needs.
inline unsigned WidthFor(uint32_t code, uint32_t extraBit) {
  if (code == 0) return 0;
  if (code == 7) return 1 + extraBit;
  return code + 2;
}

// Decodes one plane; false when the input ran out (the picture keeps what was stored).
bool DecodePlane(BitReader& in, uint8_t* plane, size_t total) {
  in.Refill();
  if (!in.Has(8)) return false;
  uint8_t v = static_cast<uint8_t>(in.Take(8));
  plane[0] = v;
  size_t pos = 1;
  // A group takes at most 35 bits, so one refill covers it while input lasts.
  while (pos < total && in.Plenty()) {
    in.Refill();
    uint32_t code = in.Take(3);
    uint8_t* to = plane + pos;
    pos += 4;
    if (code == 0) {
      std::memset(to, v, 4);
      continue;
    }
    unsigned n = code == 7 ? 1 + in.Take(1) : code + 2;
    if (n == 8) {
      uint32_t m = in.Take(32);
      to[0] = static_cast<uint8_t>(m >> 24);
      to[1] = static_cast<uint8_t>(m >> 16);
      to[2] = static_cast<uint8_t>(m >> 8);
      to[3] = v = static_cast<uint8_t>(m);
      continue;
    }
    uint32_t bits = in.Take(4 * n);
    uint32_t mask = (1u << n) - 1;
    to[0] = v = ApplyDelta(v, (bits >> (3 * n)) & mask);
    to[1] = v = ApplyDelta(v, (bits >> (2 * n)) & mask);
    to[2] = v = ApplyDelta(v, (bits >> n) & mask);
    to[3] = v = ApplyDelta(v, bits & mask);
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
