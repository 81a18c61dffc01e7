#pragma once
// Writes the screen surface as a PNG picture (RGB, top row first), for `snap` and exit.png.
#include <string>

namespace talemill {
struct Surface;
}

namespace talemill::platform {

// `screen` may be null or empty: then a black picture of width x height is written.
bool WriteSurfacePng(const std::string& path, const Surface* screen, int width, int height);

}  // namespace talemill::platform
