#pragma once
// JPEG pictures, decoded by libjpeg-turbo straight into a bottom-up 24-bit BGR surface.
#include <string_view>

#include "core/surface.h"

namespace talemill {

// False for a damaged file, and for one that claims a picture its bytes cannot hold.
bool DecodeJpeg(std::string_view file, Surface& out);
// The width and height the JPEG header declares; false when there is no readable header.
bool JpegDeclaredSize(std::string_view file, int& width, int& height);

}  // namespace talemill
