// gloval.sav from outside: any bytes give 3896 values (the globals above the default boundary),
// and writing them back and reading that again gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "system/memory_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talemill;
  constexpr size_t kGlobals = 4096 - 200;
  const GlobalValues v = DecodeGlobals(std::string_view(reinterpret_cast<const char*>(data), size), kGlobals);
  if (v.numbers.size() != kGlobals || v.strings.size() != kGlobals) std::abort();
  const GlobalValues again = DecodeGlobals(EncodeGlobals(v), kGlobals);
  if (again.numbers != v.numbers || again.strings != v.strings) std::abort();
  return 0;
}
