#pragma once
// Pixel work of the text window: blending coverage cells into a surface and the text layer
// with the two shadow forms, redrawing the text layer after a recomposition, tinting the
// window area. Every write is clipped to the surface it goes to.
#include <array>

#include "core/surface.h"
#include "text/text_state.h"

namespace talemill {

// A rectangle, right and bottom exclusive.
struct TextRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};
TextRect Intersect(const TextRect& a, const TextRect& b);

struct ShadowStyle {
  bool shadow = false;  // a shadow at all
  bool offset = false;  // the offset shadow (dx, dy) instead of the one-pixel right edge
  int dx = 0, dy = 0;
};

// Makes `ramp` hold colour 0xRRGGBB (nothing to do when it already does).
void SetRampColour(ColourRamp& ramp, int colour);

// Blends `cell` with its top-left corner at (x, y) into `target` in the ramp's colour, and, when
// `layer` is given, records coverage and premultiplied colour there. Shadows go to `target` only.
// The cell keeps the premultiplied colour for the next draw in the same colour.
void BlendCell(GlyphCell& cell, int x, int y, const ColourRamp& ramp, const ShadowStyle& shadow,
               Surface& target, TextLayer* layer);
// The same for a one-off colour.
void BlendCell(GlyphCell cell, int x, int y, int colour, const ShadowStyle& shadow, Surface& target,
               TextLayer* layer);

// Makes the layer match the screen size and clears it (mask 0, colour black).
void ResetTextLayer(TextLayer& layer, int width, int height);
void ClearTextLayer(TextLayer& layer);

// Redraws the layer's text over `area` of `target`, rebuilding the shadow from the coverage.
void BlendTextLayer(const TextLayer& layer, const TextRect& area, const ShadowStyle& shadow, Surface& target);

// Multiplies every pixel of `area` by the colour per channel (white leaves it as it is).
void TintRect(Surface& target, const TextRect& area, int colour);

}  // namespace talemill
