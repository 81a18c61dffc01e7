#pragma once
// JPEG pictures, decoded by libjpeg-turbo straight into a bottom-up 24-bit BGR surface.
#include <string_view>

#include "core/surface.h"

namespace talemill {

bool DecodeJpeg(std::string_view file, Surface& out);

}  // namespace talemill
