// The BMP reader on arbitrary bytes: it must refuse or decode, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemill::Surface s;
  if (talemill::DecodeBmp(std::string_view(reinterpret_cast<const char*>(data), size), s)) {
    // A decoded picture holds exactly its rows.
    if (s.pixels.size() != static_cast<size_t>(s.stride) * static_cast<size_t>(s.height)) __builtin_trap();
  }
  return 0;
}
