#pragma once
// Stretching a rectangle of one 24-bit surface over a rectangle of another, each target pixel
// the average of the source pixels its footprint covers (the nearest one when enlarging).
#include "core/surface.h"
#include "graphics/graphics_state.h"

namespace talemill {

// `from` and `to` are inclusive and must lie inside their surfaces.
void StretchAverage(const Surface& src, const Rect& from, Surface& dst, const Rect& to);

}  // namespace talemill
