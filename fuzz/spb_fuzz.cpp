// SPB pictures from outside: any bytes either decode into a picture of the stated size, equal to
// what the plain bit-at-a-time decoder makes of them, or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/codecs.h"
#include "core/surface.h"
#include "../tests/unit/archive/reference_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Keep the pictures small enough for quick runs; the size limits have their own unit test.
  if (size >= 4 && static_cast<uint64_t>(data[0] << 8 | data[1]) * (data[2] << 8 | data[3]) > (1u << 16)) return 0;
  talemill::Surface s;
  if (talemill::DecodeSpb(data, size, s)) {
    if (s.width != (data[0] << 8 | data[1]) || s.height != (data[2] << 8 | data[3])) std::abort();
    if (s.pixels.size() != static_cast<size_t>(s.stride) * s.height) std::abort();
    talemill::Surface ref;
    if (!talemill::test::ReferenceSpb(std::string(reinterpret_cast<const char*>(data), size), ref) ||
        ref.pixels != s.pixels) {
      std::abort();
    }
  }
  return 0;
}
