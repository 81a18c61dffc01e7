#pragma once
// Decimal text to int the way the C library's conversion reads it (leading white space, an
// optional sign, digits; anything else ends the number, no digits give 0), but computed in 64
// bits and saturated to the int range instead of overflowing.
#include <string_view>

namespace talemill {

int ParseIntSaturating(std::string_view text);

}  // namespace talemill
