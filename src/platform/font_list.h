#pragma once
// The installed Japanese fixed-pitch faces, for the font menu.
#include <cstddef>
#include <string>
#include <vector>

namespace talemill::platform {

// Family names (Shift-JIS, the Japanese name where the face has one) of the installed
// fixed-pitch faces that cover Japanese, sorted, without duplicates and without names that
// begin with '@'; at most `maxCount`.
std::vector<std::string> ListFixedPitchJapaneseFaces(size_t maxCount);

}  // namespace talemill::platform
