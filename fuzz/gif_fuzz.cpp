// The GIF path of convgif on arbitrary bytes: FFmpeg's reader and decoder behind our wrapper
// must refuse or decode, and a decoded picture is a whole surface within the size limit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemill::Surface s;
  if (talemill::platform::DecodePicture(std::string_view(reinterpret_cast<const char*>(data), size), 1024, s)) {
    if (s.width <= 0 || s.height <= 0 || s.width > 1024 || s.height > 1024 || s.bitsPerPixel != 24 ||
        s.pixels.size() != static_cast<size_t>(s.stride) * static_cast<size_t>(s.height)) {
      __builtin_trap();
    }
  }
  return 0;
}
