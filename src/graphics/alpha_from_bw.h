#pragma once
// Alpha pictures made from two versions of one picture, over black and over white.
#include "core/surface.h"

namespace talemill {

// A strip twice as wide: the picture over black as the colour half, and as the mask half the
// grey (white sum - black sum) / 3 of every pixel (0, opaque, where both versions agree).
// Empty when the two differ in size.
Surface AlphaFromBlackAndWhite(const Surface& overBlack, const Surface& overWhite);
// Removes pairs of fully clear columns from both sides (while the outer two both are) and fully
// clear rows from the top, from both halves alike.
Surface TrimClear(const Surface& strip);

}  // namespace talemill
