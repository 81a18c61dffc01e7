// The headless timeline parser over arbitrary bytes: it accepts or refuses, never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<talemill::platform::TimelineEntry> entries;
  std::string error;
  talemill::platform::ParseTimeline(std::string_view(reinterpret_cast<const char*>(data), size), entries, error);
  return 0;
}
