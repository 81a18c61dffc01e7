/*
 * A hash table with linear probing; name bytes sit end to end in one buffer and slots refer to
 * them by offset, so growing moves slots only.
 */
#include "core/name_table.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace talemill {

bool NameTable::Insert(std::string_view name, uint32_t hash, int value) {
  if (Find(name, hash) != kMissing) return false;
  while ((static_cast<size_t>(count_ + 1) * 2) << sparseness_ > slots_.size()) Grow();
  // Taken after growing, which changes the mask. At sparseness 0, 16 slots hold 8 names and the
  // ninth doubles them, so probing always meets a free slot.
  size_t i = Home(hash);
  while (slots_[i].value != kMissing) i = (i + 1) & mask_;
  Slot& s = slots_[i];
  s.head = NameWord(name.data(), std::min<size_t>(8, name.size()));
  s.offset = static_cast<uint32_t>(bytes_.size());
  s.length = static_cast<uint32_t>(name.size());
  bytes_.append(name);
  s.hash = hash;
  // Must not be kMissing, which marks a slot as free.
  s.value = value;
  ++count_;
  return true;
}

void NameTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
  mask_ = slots_.size() - 1;
  shift_ = 32 - std::countr_zero(slots_.size());
  for (const Slot& s : old) {
    if (s.value == kMissing) continue;
    size_t i = Home(s.hash);
    while (slots_[i].value != kMissing) i = (i + 1) & mask_;
    slots_[i] = s;
  }
}

}  // namespace talemill
