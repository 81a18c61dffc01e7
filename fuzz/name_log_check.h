#pragma once
// What the file-log and label-log fuzzers check of a log read from outside: at most 10000 entries
// of at most 511 bytes are taken, none holds a 0 byte, and writing them back (as read, and as the
// engine would log them) gives a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "system/memory_formats.h"

namespace talemill::fuzz {

inline void CheckNameLog(const uint8_t* data, size_t size, std::string (*logged)(std::string_view)) {
  const std::vector<std::string> entries = DecodeLog(std::string_view(reinterpret_cast<const char*>(data), size));
  if (entries.size() > kLogMaxEntries) std::abort();
  std::vector<std::string> names;
  for (const std::string& e : entries) {
    if (e.size() > kLogMaxEntryBytes || e.find('\0') != std::string::npos) std::abort();
    names.push_back(logged(e));
    if (names.back().size() > kLogMaxEntryBytes) std::abort();
  }
  if (DecodeLog(EncodeLog(entries)) != entries) std::abort();
  if (DecodeLog(EncodeLog(names)) != names) std::abort();
}

}  // namespace talemill::fuzz
