#pragma once
// Arithmetic on places and sizes that come from the script: worked out wide and held inside
// the int range, so that no sum or product of them can overflow.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace talemill {

inline int ClampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace talemill
