#pragma once
// A most-significant-bit-first reader over a byte buffer, holding up to 64 bits at a time so
// that the decoders fetch input eight bytes at once. Bits past the end of the input read as 0;
// callers ask `Has(n)` where running out must stop them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace talemill {

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) { Refill(); }

  // Makes at least 56 bits available unless the input is nearly used up.
  void Refill() {
    if (end_ - p_ >= 8) {
      uint64_t v;
      std::memcpy(&v, p_, 8);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      buf_ |= v >> count_;
      p_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56 && p_ < end_) {
      buf_ |= uint64_t{*p_++} << (56 - count_);
      count_ += 8;
    }
  }

  // Bits still to come, those in the buffer and those not yet fetched.
  uint64_t Remaining() const { return count_ + 8 * static_cast<uint64_t>(end_ - p_); }
  bool Has(unsigned n) const { return Remaining() >= n; }
  // Near the end of the input the buffer may hold fewer than 56 bits; fast paths need this.
  bool Plenty() const { return end_ - p_ >= 8; }

  // The next n bits (1 <= n <= 32) without consuming them; Refill first.
  uint32_t Peek(unsigned n) const { return static_cast<uint32_t>(buf_ >> (64 - n)); }
  void Consume(unsigned n) {
    buf_ <<= n;
    count_ -= static_cast<int>(n);
  }
  uint32_t Take(unsigned n) {
    uint32_t v = Peek(n);
    Consume(n);
    return v;
  }
  // The buffered bits, the next one highest.
  uint64_t Window() const { return buf_; }
  int Buffered() const { return count_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t buf_ = 0;
  int count_ = 0;  // valid bits at the top of buf_
};

}  // namespace talemill
