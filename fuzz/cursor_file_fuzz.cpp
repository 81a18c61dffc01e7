// The pointer-picture reader (cursor, icon and BMP files) on arbitrary bytes: it must refuse or
// decode, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemill::platform::PointerImage p;
  if (talemill::DecodeCursorFile(std::string_view(reinterpret_cast<const char*>(data), size), p)) {
    // A decoded picture holds exactly its pixels, and the hot spot lies on it.
    if (p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) __builtin_trap();
    if (p.hotX < 0 || p.hotY < 0 || p.hotX >= p.width || p.hotY >= p.height) __builtin_trap();
  }
  return 0;
}
