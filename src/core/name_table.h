#pragma once
// NameTable: names (byte strings) to small ints, open addressing with a stored hash. Lookups
// take a pointer and a length so that a caller can look up a name still lying in a buffer,
// and a precomputed hash so that a reader can hash while it scans.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

// FNV-1a over the bytes.
inline uint32_t HashName(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}
inline uint32_t HashStep(uint32_t h, unsigned char c) { return (h ^ c) * 16777619u; }
constexpr uint32_t kHashSeed = 2166136261u;

class NameTable {
 public:
  static constexpr int kMissing = -1;

  // The value stored for `name`, or kMissing.
  int Find(std::string_view name, uint32_t hash) const {
    if (slots_.empty()) return kMissing;
    const size_t mask = slots_.size() - 1;
    const uint32_t length = static_cast<uint32_t>(name.size());
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.value == kMissing) return kMissing;
      if (s.hash == hash && s.length == length && SameBytes(bytes_.data() + s.offset, name)) return s.value;
    }
  }
  int Find(std::string_view name) const { return Find(name, HashName(name)); }

  // Adds `name`; returns false (and changes nothing) when it is already there.
  bool Insert(std::string_view name, int value) { return Insert(name, HashName(name), value); }
  bool Insert(std::string_view name, uint32_t hash, int value);

  void Clear() {
    slots_.clear();
    bytes_.clear();
    count_ = 0;
  }
  int Count() const { return count_; }

 private:
  // Slots are small and hold no pointers: the names' bytes lie one after another in `bytes_`.
  struct Slot {
    uint32_t hash = 0;
    int value = kMissing;
    uint32_t length = 0;
    uint32_t offset = 0;
  };
  void Grow();
  // Names are short: a plain loop beats a call to memcmp.
  static bool SameBytes(const char* a, std::string_view b) {
    for (size_t i = 0; i < b.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  std::vector<Slot> slots_;  // size is zero or a power of two, at most half full
  std::string bytes_;
  int count_ = 0;
};

}  // namespace talemill
