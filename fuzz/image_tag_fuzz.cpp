// The image-tag parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/image_tag.h"

// Refused text and tags without cells pass unchecked; an accepted tag with cells traps unless its
// counts agree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talemill::ImageTag tag;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (talemill::ParseImageTag(text, tag) == talemill::TagError::None && tag.hasCells) {
    if (tag.cellCount < 1) __builtin_trap();
    // Under kDelayList each cell has its own delay: 3 cells need exactly 3 entries.
    if (tag.cellDelay == talemill::kDelayList && static_cast<int>(tag.delays.size()) != tag.cellCount) __builtin_trap();
  }
  return 0;
}
