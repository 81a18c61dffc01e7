#pragma once
// BMP files: our own strict reader. A header that does not match the file (sizes, offsets,
// depths, counts, a file too short for its rows) is refused; the caller treats it as a picture
// that could not be found. Depths 1 and 4 become 8-bit with their palette; 16 and 32 become
// 24-bit; top-down files are turned bottom-up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/picture_budget.h"
#include "core/surface.h"

namespace talemill {

bool DecodeBmp(std::string_view file, Surface& out);
// The width and height a BMP header declares (before any check of the rest); false when the
// bytes are too short to be one.
bool BmpDeclaredSize(std::string_view file, int& width, int& height);

// The surface as a BMP file: 14-byte file header, 40-byte info header (planes 1, no
// compression), for 8-bit pictures the 256 palette entries, then the rows as stored (bottom-up,
// padded to 4 bytes). Empty for a surface without pixels.
std::string EncodeBmp(const Surface& s);

}  // namespace talemill
