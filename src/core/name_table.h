#pragma once
// NameTable: names (byte strings) to small ints, open addressing with a stored hash. Lookups
// take a pointer and a length so that a caller can look up a name still lying in a buffer,
// and a precomputed hash so that a reader can hash while it scans.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

static_assert(std::endian::native == std::endian::little, "name words are read little-endian");

// Names are hashed eight bytes at a time: each word (the last one zero-padded) is mixed in with
// one multiply, so that a reader holding a short name in a register hashes it at once. The hash
// is the product's high half, whose top bits (the best mixed) choose the slot.
constexpr uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;
inline uint64_t HashWordStep(uint64_t h, uint64_t word) { return (h ^ word) * kHashMultiplier; }
inline uint32_t HashResult(uint64_t h) { return static_cast<uint32_t>(h >> 32); }

// Bytes [i, i + n) of `p` as a little-endian word, n <= 8.
inline uint64_t NameWord(const char* p, size_t n) {
  uint64_t w = 0;
  for (size_t j = 0; j < n; ++j) w |= static_cast<uint64_t>(static_cast<uint8_t>(p[j])) << (8 * j);
  return w;
}

inline uint32_t HashName(std::string_view s) {
  uint64_t h = 0;
  for (size_t i = 0; i < s.size(); i += 8) h = HashWordStep(h, NameWord(s.data() + i, std::min<size_t>(8, s.size() - i)));
  return HashResult(h);
}

// A name in a buffer that is readable and zero after the name up to a multiple of eight bytes
// (the script's token buffer): hashed and compared a word at a time.
inline uint64_t LoadWord(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
inline uint32_t HashPaddedName(const char* p, size_t length) {
  uint64_t h = 0;
  for (size_t i = 0; i < length; i += 8) h = HashWordStep(h, LoadWord(p + i));
  return HashResult(h);
}

class NameTable {
 public:
  static constexpr int kMissing = -1;

  // `sparseness`: slots per name at the most is 2 << sparseness; a table looked up on every
  // statement trades memory for shorter probes.
  explicit NameTable(int sparseness = 0) : sparseness_(sparseness) {}

  // The value stored for `name`, or kMissing.
  int Find(std::string_view name, uint32_t hash) const {
    const uint32_t length = static_cast<uint32_t>(name.size());
    for (size_t i = Home(hash);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      // An empty slot "matches" only the empty name of hash 0, and answers kMissing for it.
      if (s.hash == hash && s.length == length && SameBytes(bytes_.data() + s.offset, name.data(), name.size())) {
        return s.value;
      }
      if (s.value == kMissing) return kMissing;
    }
  }
  int Find(std::string_view name) const { return Find(name, HashName(name)); }

  // Find for a name in a zero-padded buffer (see HashPaddedName); `hash` is its HashName and
  // `head` its first word, which a reader may still hold in a register.
  int FindPadded(const char* name, uint32_t length, uint32_t hash) const {
    return FindPadded(name, LoadWord(name), length, hash);
  }
  int FindPadded(const char* name, uint64_t head, uint32_t length, uint32_t hash) const {
    for (size_t i = Home(hash);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      // A name of up to eight bytes is its first word and its length; a longer one needs the rest.
      if (s.head == head && s.length == length &&
          (length <= 8 || (s.hash == hash && SameBytes(bytes_.data() + s.offset + 8, name + 8, length - 8)))) {
        return s.value;
      }
      if (s.value == kMissing) return kMissing;
    }
  }

  // FindPadded for a name shorter than eight bytes, in a table whose names have no zero bytes:
  // the name's zero-padded first word alone tells it from every other name (a longer name's
  // first word has no zero byte, an empty slot's is zero).
  int FindShort(uint64_t head, uint32_t hash) const {
    for (size_t i = Home(hash);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.head == head) return s.value;
      if (s.value == kMissing) return kMissing;
    }
  }

  // Adds `name`; returns false (and changes nothing) when it is already there.
  bool Insert(std::string_view name, int value) { return Insert(name, HashName(name), value); }
  bool Insert(std::string_view name, uint32_t hash, int value);

  void Clear() {
    slots_.assign(1, Slot{});
    mask_ = 0;
    shift_ = 32;
    bytes_.clear();
    count_ = 0;
  }
  int Count() const { return count_; }

 private:
  // Slots are small and hold no pointers: the names' bytes lie one after another in `bytes_`,
  // and the first eight of them also in the slot, so that a short name is compared in one step.
  struct Slot {
    uint64_t head = 0;
    uint32_t hash = 0;
    int value = kMissing;
    uint32_t length = 0;
    uint32_t offset = 0;
  };
  void Grow();
  // The first slot to probe: the hash's top bits.
  size_t Home(uint32_t hash) const { return static_cast<size_t>(static_cast<uint64_t>(hash) >> shift_); }
  // Names are short: a plain loop beats a call to memcmp.
  static bool SameBytes(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // Never empty (one empty slot to begin with), so that a lookup needs no test for it.
  std::vector<Slot> slots_ = std::vector<Slot>(1);
  size_t mask_ = 0;   // slots_.size() - 1, a power of two less one
  int shift_ = 32;    // 32 - log2(slots_.size())
  std::string bytes_;
  int count_ = 0;
  int sparseness_ = 0;
};

}  // namespace talemill
