// LZSS streams from outside. The first two bytes choose the expanded size; the decoder must stay
// inside its buffer, zero what the stream does not fill, and agree with the plain bit-at-a-time
// decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/codecs.h"
#include "../tests/unit/archive/reference_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t outSize = (static_cast<size_t>(data[0]) << 8 | data[1]) * 4;
  std::vector<uint8_t> out(outSize, 0xAA);
  const size_t made = talemill::DecodeLzss(data + 2, size - 2, out.data(), out.size());
  if (made > outSize) std::abort();
  for (size_t i = made; i < outSize; ++i) {
    if (out[i] != 0) std::abort();
  }
  if (talemill::test::ReferenceLzss(std::string(reinterpret_cast<const char*>(data) + 2, size - 2), outSize) != out) {
    std::abort();
  }
  return 0;
}
