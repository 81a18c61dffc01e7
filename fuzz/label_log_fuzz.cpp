// The label log (Tmilllog.dat) from outside: at most 10000 entries of at most 511 bytes are
// taken, none holds a 0 byte, and writing them back gives a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "system/memory_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemill;
  const std::vector<std::string> entries = DecodeLog(std::string_view(reinterpret_cast<const char*>(data), size));
  if (entries.size() > kLogMaxEntries) std::abort();
  std::vector<std::string> logged;
  for (const std::string& e : entries) {
    if (e.size() > kLogMaxEntryBytes || e.find('\0') != std::string::npos) std::abort();
    logged.push_back(LoggedLabel(e));
    if (logged.back().size() > kLogMaxEntryBytes) std::abort();
  }
  if (DecodeLog(EncodeLog(entries)) != entries) std::abort();
  if (DecodeLog(EncodeLog(logged)) != logged) std::abort();
  return 0;
}
