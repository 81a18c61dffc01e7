#pragma once
// Pictures decoded by FFmpeg: GIF files (their first frame), for `convgif`.
#include <string_view>

#include "core/surface.h"

namespace talemill::platform {

// Decodes the first frame of a GIF file into a 24-bit surface (bottom-up, the engine's layout);
// clear pixels become black. False for anything that is not a GIF picture of at most maxSide
// pixels a side.
bool DecodePicture(std::string_view file, int maxSide, Surface& out);

}  // namespace talemill::platform
