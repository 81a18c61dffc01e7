#pragma once
// BMP files: our own strict reader. A header that does not match the file (sizes, offsets,
// depths, counts, a file too short for its rows) is refused; the caller treats it as a picture
// that could not be found. Depths 1 and 4 become 8-bit with their palette; 16 and 32 become
// 24-bit; top-down files are turned bottom-up.
#include <string_view>

#include "core/surface.h"

namespace talemill {

constexpr int kMaxPictureSide = 16384;

bool DecodeBmp(std::string_view file, Surface& out);

}  // namespace talemill
