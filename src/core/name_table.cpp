#include "core/name_table.h"

#include <utility>

namespace talemill {

bool NameTable::Insert(std::string_view name, uint32_t hash, int value) {
  if (Find(name, hash) != kMissing) return false;
  if (static_cast<size_t>(count_ + 1) * 2 > slots_.size()) Grow();
  size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i].value != kMissing) i = (i + 1) & mask;
  slots_[i].offset = static_cast<uint32_t>(bytes_.size());
  slots_[i].length = static_cast<uint32_t>(name.size());
  bytes_.append(name);
  slots_[i].hash = hash;
  slots_[i].value = value;
  ++count_;
  return true;
}

void NameTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.value == kMissing) continue;
    size_t i = s.hash & mask;
    while (slots_[i].value != kMissing) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace talemill
