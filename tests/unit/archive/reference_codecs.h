/*
 * Decodes LZSS and SPB streams through SlowBits and lets tests write such streams with
 * TestBitWriter, both taking the highest bit of a byte first. Running out of data is no error once
 * any header is read: the decoders stop and keep what they have.
 */
#pragma once
// Straightforward bit-at-a-time decoders, written from the format rules alone, that the fast
// decoders must match byte for byte.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/surface.h"

namespace talemill::test {

class SlowBits {
 public:
  explicit SlowBits(const std::string& d) : data_(d) {}
  // Reads n bits, first bit highest; false at the end of the data.
  bool Read(int n, uint32_t& v) {
    // On failure v holds only the bits read so far, so callers must not use it.
    v = 0;
    for (int i = 0; i < n; ++i) {
      if (used_ == 8) {
        if (pos_ >= data_.size()) return false;
        cur_ = static_cast<uint8_t>(data_[pos_++]);
        used_ = 0;
      }
      v = (v << 1) | ((cur_ >> (7 - used_)) & 1);
      ++used_;
    }
    return true;
  }

 private:
  // A reference, not a copy: the string has to outlive the reader.
  const std::string& data_;
  size_t pos_ = 0;
  uint8_t cur_ = 0;
  // Starting at 8 marks the current byte as used up, so the first read fetches one.
  int used_ = 8;
};

inline std::vector<uint8_t> ReferenceLzss(const std::string& in, size_t outSize) {
  std::vector<uint8_t> out;
  std::array<uint8_t, 256> ring{};
  // The other 17 places, 239 to 255, start as zeros, and writing begins there.
  for (int i = 0; i < 239; ++i) ring[i] = 0x20;
  int w = 239;
  SlowBits bits(in);
  uint32_t flag, b, p, l;
  while (out.size() < outSize && bits.Read(1, flag)) {
    if (flag) {
      if (!bits.Read(8, b)) break;
      out.push_back(static_cast<uint8_t>(b));
      ring[w] = static_cast<uint8_t>(b);
      w = (w + 1) % 256;
    } else {
      if (!bits.Read(8, p) || !bits.Read(4, l)) break;
      // Copies 2 to 17 bytes. Each is written back before the next is read, so a copy may run into
      // its own output.
      for (uint32_t i = 0; i < l + 2 && out.size() < outSize; ++i) {
        uint8_t c = ring[(p + i) % 256];
        out.push_back(c);
        ring[w] = c;
        w = (w + 1) % 256;
      }
    }
  }
  out.resize(outSize, 0);
  return out;
}

// Pixel values per plane at (x, row from the top): blue, green, red.
inline bool ReferenceSpb(const std::string& in, Surface& out) {
  SlowBits bits(in);
  uint32_t w, h;
  if (!bits.Read(16, w) || !bits.Read(16, h) || w == 0 || h == 0) return false;
  ResizeSurface(out, static_cast<int>(w), static_cast<int>(h), 24);
  const int width = static_cast<int>(w), height = static_cast<int>(h);
  for (int plane = 0; plane < 3; ++plane) {
    int x = 0, row = 0, dir = 1;
    auto store = [&](uint8_t v) {
      // Groups always hold four pixels, so the last one can run past the final row; those values
      // are dropped.
      if (row < height && x < width) out.Row(row)[3 * x + plane] = v;
    };
    auto advance = [&] {
      x += dir;
      if (x == width) {
        ++row;
        x = width - 1;
        dir = -1;
      } else if (x == -1) {
        ++row;
        x = 0;
        dir = 1;
      }
    };
    uint32_t v;
    if (!bits.Read(8, v)) return true;
    store(static_cast<uint8_t>(v));
    advance();
    while (row < height) {
      uint32_t c, n, extra, m;
      if (!bits.Read(3, c)) return true;
      // Bits per delta: code 0 has none and repeats the value, 1 to 5 give 3 to 7, 6 gives 8, and
      // 7 gives 1 or 2 by an extra bit.
      if (c == 0) {
        n = 0;
      } else if (c == 7) {
        if (!bits.Read(1, extra)) return true;
        n = 1 + extra;
      } else {
        n = c + 2;
      }
      for (int i = 0; i < 4; ++i) {
        if (n > 0) {
          if (!bits.Read(static_cast<int>(n), m)) return true;
          // Eight bits replace the value. Shorter ones are signed steps, odd up and even down: 5
          // adds 3, 4 takes 2 away, wrapping at 256.
          if (n == 8) {
            v = m;
          } else if (m & 1) {
            v = (v + (m + 1) / 2) & 255;
          } else {
            v = (v - m / 2) & 255;
          }
        }
        store(static_cast<uint8_t>(v));
        advance();
      }
    }
  }
  return true;
}

// Builds bit streams by hand.
class TestBitWriter {
 public:
  TestBitWriter& Put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      cur_ = static_cast<uint8_t>((cur_ << 1) | ((v >> i) & 1));
      if (++used_ == 8) {
        bytes_.push_back(static_cast<char>(cur_));
        used_ = 0;
        cur_ = 0;
      }
    }
    return *this;
  }
  std::string Bytes() const {
    std::string b = bytes_;
    // Pads the last byte with zero bits in a copy, so more can still be Put afterwards.
    if (used_) b.push_back(static_cast<char>(cur_ << (8 - used_)));
    return b;
  }

 private:
  std::string bytes_;
  uint8_t cur_ = 0;
  int used_ = 0;
};

}  // namespace talemill::test
