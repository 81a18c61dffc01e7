#pragma once
// The archive file formats. A TMA archive: `shift` ignored bytes, u16 entry count, u32 data
// start D (from the end of the shift), then the entries {name NUL-terminated, u8 type, u32
// offset from D, u32 stored size, u32 expanded size}, all big-endian. The plain archive read for
// the built-in `tmilunarc.dll` reader: u16 count, u32 D, entries {name, u32 offset, u32 size},
// data stored as is at D + offset.
//
// Every entry is checked: its name ends within 256 bytes and its data lies inside the file
// (64-bit arithmetic). The first entry that fails, like a file that ends early, ends the walk.
#include <cstdint>
#include <string>

#include "archive/byte_source.h"

namespace talemill {

inline constexpr size_t kArchiveNameLimit = 256;  // name bytes including the NUL

struct TmaEntry {
  std::string name;  // as stored
  uint8_t type = 0;
  uint64_t position = 0;  // D + offset: the data is at shift + position in the file
  uint32_t storedSize = 0;
  uint32_t expandedSize = 0;
};

// Calls visit(entry) for each entry in order until it returns false. Returns true when every
// entry was read, false when the header or an entry was cut short or out of bounds.
template <typename Visit>
bool WalkTmaArchive(ByteSource& src, int shift, Visit&& visit) {
  uint16_t count;
  uint32_t dataStart;
  if (!src.Skip(static_cast<uint64_t>(shift)) || !src.ReadBE16(count) || !src.ReadBE32(dataStart)) return false;
  TmaEntry e;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset;
    if (!src.ReadName(e.name, kArchiveNameLimit) || !src.ReadU8(e.type) || !src.ReadBE32(offset) ||
        !src.ReadBE32(e.storedSize) || !src.ReadBE32(e.expandedSize)) {
      return false;
    }
    e.position = uint64_t{dataStart} + offset;
    if (static_cast<uint64_t>(shift) + e.position + e.storedSize > src.Size()) return false;
    if (!visit(static_cast<const TmaEntry&>(e))) return true;
  }
  return true;
}

// The same walk over a plain archive; entries come out as stored type 0 with expanded size =
// stored size, and `position` is the absolute file position.
template <typename Visit>
bool WalkPlainArchive(ByteSource& src, Visit&& visit) {
  uint16_t count;
  uint32_t dataStart;
  if (!src.ReadBE16(count) || !src.ReadBE32(dataStart)) return false;
  TmaEntry e;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset;
    if (!src.ReadName(e.name, kArchiveNameLimit) || !src.ReadBE32(offset) || !src.ReadBE32(e.storedSize)) return false;
    e.type = 0;
    e.expandedSize = e.storedSize;
    e.position = uint64_t{dataStart} + offset;
    if (e.position + e.storedSize > src.Size()) return false;
    if (!visit(static_cast<const TmaEntry&>(e))) return true;
  }
  return true;
}

}  // namespace talemill
