#pragma once
// Bars and number displays: overlays the compositor draws over the sprites, below the text
// window.
#include "core/surface.h"
#include "graphics/graphics_state.h"

namespace talemill {

struct EngineState;

// Draws every bar and number that meets `r` (inclusive) onto `target`, writing inside `r` only.
void DrawOverlays(EngineState& st, Surface& target, const Rect& r);
// Removes every bar and number (nothing is marked dirty).
void ClearOverlays(EngineState& st);

// The pixels of a bar: value / maximum of its width, never beyond it; false when none.
bool BarFill(const Bar& bar, Rect& out);

}  // namespace talemill
