// Archive tables from outside: both formats walked from memory, and the index built the way the
// engine builds it. Also checks every reported entry lies inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "archive/byte_source.h"
#include "archive/tma_format.h"
#include "core/sjis.h"

using namespace talemill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int shift = 0; shift < 4; ++shift) {
    ByteSource src(data, size);
    std::unordered_map<std::string, uint64_t> index;
    WalkTmaArchive(src, shift, [&](const TmaEntry& e) {
      if (shift + e.position + e.storedSize > size || e.name.size() >= kArchiveNameLimit) std::abort();
      index.try_emplace(AsciiLower(e.name), e.position);
      return true;
    });
  }
  ByteSource plain(data, size);
  WalkPlainArchive(plain, [&](const TmaEntry& e) {
    if (e.position + e.storedSize > size) std::abort();
    return true;
  });
  return 0;
}
