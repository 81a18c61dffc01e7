#pragma once
// The archive name index and the lookup form of resource names.
//
// The lookup form of a name turns `/` into `\` and ASCII capitals into lower case, except the
// second byte of a Shift-JIS double-byte character, which stays as it is. Stored names are filed
// in lower case only (by AsciiLower), so a stored name holding `/` is never found in the index.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_state.h"
#include "archive/tma_format.h"

namespace talemill {

// A name in lookup form, with the hash the index files it under.
struct LookupKey {
  std::array<char, kArchiveNameLimit> bytes;  // the first `size` are written
  size_t size = 0;
  uint64_t hash = 0;
  std::string_view View() const { return std::string_view(bytes.data(), size); }
};

// Makes the lookup form of `name`. False when it is too long to be stored in an archive.
bool MakeLookupKey(std::string_view name, LookupKey& key);

// The hash of a name's bytes as they are (the index's own; it changes from build to build).
uint64_t IndexNameHash(std::string_view name);

void ClearIndex(ArchiveIndex& index);
// Files `name` (already in the form lookups compare with) unless it is filed: the first one wins.
void AddToIndex(ArchiveIndex& index, std::string_view name, const ArchiveEntryInfo& entry);
// The entry filed under the key's bytes.
bool FindInIndex(const ArchiveIndex& index, const LookupKey& key, ArchiveEntryInfo& out);
// Every filed name, in the order filed.
std::vector<std::string> IndexedNames(const ArchiveIndex& index);

}  // namespace talemill
