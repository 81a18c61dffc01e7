// The name index: slots of (hash tag, record offset) probed linearly, over records laid out one
// after another as {ArchiveEntryInfo, u32 name length, name bytes} padded to eight bytes. A hit
// reads one slot and one record; a node-based map would chase three pointers instead.
#include "archive/name_index.h"

#include <bit>
#include <cstring>

#include "core/sjis.h"

namespace talemill {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = kOnes * 0x80;
constexpr uint64_t kHashSeed = 0x243F6A8885A308D3ULL;
constexpr size_t kFirstSlots = 64;

// The lookup form of each single byte: `/` as `\`, ASCII capitals in lower case.
constexpr std::array<char, 256> MakeFold() {
  std::array<char, 256> fold{};
  for (int c = 0; c < 256; ++c) {
    fold[c] = static_cast<char>(c == '/' ? '\\' : (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  }
  return fold;
}
constexpr std::array<char, 256> kFold = MakeFold();

uint64_t Load8(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

void Store8(char* p, uint64_t w) { std::memcpy(p, &w, sizeof w); }

// The last `count` (1 to 7) bytes of a word read from [end - 8, end), the bytes before them
// dropped, so that a name's tail hashes alike however it was read.
uint64_t TailOf(uint64_t word, size_t count) {
  const unsigned drop = static_cast<unsigned>(8 * (8 - count));
  return std::endian::native == std::endian::little ? word >> drop : word << drop;
}

uint64_t Mix(uint64_t h, uint64_t word) { return std::rotl((h ^ word) * 0x9E3779B97F4A7C15ULL, 27); }

uint64_t Finish(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 33);
}

// The lookup form of eight ASCII bytes (none with the high bit), all at once: capitals get bit
// 0x20, and `/` becomes `\`. No byte's sum carries into the next.
uint64_t FoldAscii8(uint64_t w) {
  const uint64_t atLeastA = w + kOnes * (0x80 - 'A');
  const uint64_t aboveZ = w + kOnes * (0x80 - 'Z' - 1);
  const uint64_t capitals = atLeastA & ~aboveZ & kHighBits;
  const uint64_t slashes = ~((w ^ (kOnes * '/')) + kOnes * 0x7F) & kHighBits;
  return (w | capitals >> 2) ^ (slashes >> 7) * static_cast<uint64_t>('/' ^ '\\');
}

// Byte by byte from `from`, which must not be the second byte of a double-byte character.
void FoldBytes(const char* in, char* out, size_t from, size_t n) {
  for (size_t i = from; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    out[i] = kFold[c];
    if (IsSjisLead(c) && i + 1 < n) {  // the trail byte stays as it is
      ++i;
      out[i] = in[i];
    }
  }
}

struct RecordHead {
  ArchiveEntryInfo entry;
  uint32_t nameLength = 0;
};

size_t RecordSize(size_t nameLength) { return (sizeof(RecordHead) + nameLength + 7) & ~size_t{7}; }

RecordHead HeadAt(const ArchiveIndex& index, size_t record) {
  RecordHead head;
  std::memcpy(&head, index.records.data() + record, sizeof head);
  return head;
}

std::string_view NameAt(const ArchiveIndex& index, size_t record, const RecordHead& head) {
  return std::string_view(reinterpret_cast<const char*>(index.records.data() + record + sizeof(RecordHead)),
                          head.nameLength);
}

// The slot that holds `name`, else the empty slot where it would go. The table is never full.
size_t SlotFor(const ArchiveIndex& index, std::string_view name, uint64_t hash) {
  const size_t mask = index.slots.size() - 1;
  const uint32_t tag = static_cast<uint32_t>(hash >> 32);
  for (size_t s = hash & mask;; s = (s + 1) & mask) {
    const ArchiveIndexSlot& slot = index.slots[s];
    if (slot.record == kNoIndexRecord) return s;
    if (slot.tag == tag && NameAt(index, slot.record, HeadAt(index, slot.record)) == name) return s;
  }
}

// Doubles the table and files every record again.
void Grow(ArchiveIndex& index) {
  const size_t size = index.slots.empty() ? kFirstSlots : 2 * index.slots.size();
  index.slots.assign(size, ArchiveIndexSlot{});
  for (size_t record = 0; record < index.records.size();) {
    const RecordHead head = HeadAt(index, record);
    const uint64_t hash = IndexNameHash(NameAt(index, record, head));
    size_t s = hash & (size - 1);
    while (index.slots[s].record != kNoIndexRecord) s = (s + 1) & (size - 1);
    index.slots[s] = ArchiveIndexSlot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(record)};
    record += RecordSize(head.nameLength);
  }
}

}  // namespace

uint64_t IndexNameHash(std::string_view name) {
  const size_t n = name.size();
  uint64_t h = kHashSeed ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) h = Mix(h, Load8(name.data() + i));
  if (i < n && n >= 8) {
    h = Mix(h, TailOf(Load8(name.data() + n - 8), n - i));
  } else if (i < n) {
    uint64_t w = 0;
    std::memcpy(&w, name.data(), n);
    h = Mix(h, w);
  }
  return Finish(h);
}

bool MakeLookupKey(std::string_view name, LookupKey& key) {
  const size_t n = name.size();
  if (n >= kArchiveNameLimit) return false;
  key.size = n;
  const char* in = name.data();
  char* out = key.bytes.data();
  size_t from = 0;
  // Names are mostly ASCII: folded and hashed eight bytes at a time, as IndexNameHash would hash
  // the folded bytes, while they stay so.
  if (n >= 8) {
    uint64_t h = kHashSeed ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const uint64_t w = Load8(in + i);
      if (w & kHighBits) break;
      const uint64_t folded = FoldAscii8(w);
      Store8(out + i, folded);
      h = Mix(h, folded);
    }
    if (i == n) {
      key.hash = Finish(h);
      return true;
    }
    if (i + 8 > n) {
      // The last word overlaps the one before; folding it again changes nothing there.
      const uint64_t w = Load8(in + n - 8);
      if (!(w & kHighBits)) {
        const uint64_t folded = FoldAscii8(w);
        Store8(out + n - 8, folded);
        key.hash = Finish(Mix(h, TailOf(folded, n - i)));
        return true;
      }
    }
    from = i;  // every byte before is ASCII, so `from` starts a character
  }
  FoldBytes(in, out, from, n);
  key.hash = IndexNameHash(key.View());
  return true;
}

void ClearIndex(ArchiveIndex& index) {
  index.slots.clear();
  index.records.clear();
  index.count = 0;
}

void AddToIndex(ArchiveIndex& index, std::string_view name, const ArchiveEntryInfo& entry) {
  const size_t at = index.records.size();
  if (at + RecordSize(name.size()) >= kNoIndexRecord) return;  // far beyond any real archive set
  if ((index.count + 1) * 2 > index.slots.size()) Grow(index);
  const uint64_t hash = IndexNameHash(name);
  const size_t s = SlotFor(index, name, hash);
  if (index.slots[s].record != kNoIndexRecord) return;
  index.records.resize(at + RecordSize(name.size()));
  RecordHead head;
  head.entry = entry;
  head.nameLength = static_cast<uint32_t>(name.size());
  std::memcpy(index.records.data() + at, &head, sizeof head);
  if (!name.empty()) std::memcpy(index.records.data() + at + sizeof head, name.data(), name.size());
  index.slots[s] = ArchiveIndexSlot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(at)};
  ++index.count;
}

bool FindInIndex(const ArchiveIndex& index, const LookupKey& key, ArchiveEntryInfo& out) {
  if (index.slots.empty()) return false;
  const ArchiveIndexSlot& slot = index.slots[SlotFor(index, key.View(), key.hash)];
  if (slot.record == kNoIndexRecord) return false;
  out = HeadAt(index, slot.record).entry;
  return true;
}

std::vector<std::string> IndexedNames(const ArchiveIndex& index) {
  std::vector<std::string> names;
  for (size_t record = 0; record < index.records.size();) {
    const RecordHead head = HeadAt(index, record);
    names.emplace_back(NameAt(index, record, head));
    record += RecordSize(head.nameLength);
  }
  return names;
}

}  // namespace talemill
