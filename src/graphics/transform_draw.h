#pragma once
// Pictures drawn through a transform: the extended sprites' rotate-and-scale routine and the
// free 2 x 2 matrix of `drawsp3`. Both map every destination pixel back into the picture
// (nearest neighbour, 16.16 fixed-point steps) and leave pixels that fall outside it alone.
#include "core/surface.h"
#include "graphics/graphics_state.h"
#include "graphics/sprite.h"

namespace talemill {

// Where an extended sprite stands: its centre on the screen, its size in percent per axis and
// its turn in degrees (positive turns it counter-clockwise on the screen).
struct Placement2 {
  int centreX = 0, centreY = 0;
  int scaleX = 100, scaleY = 100;
  int rotation = 0;
};

// Draws the current cell of `src` onto the 24-bit `dst` placed by `p`, with strength `alpha`
// (0 ... 255), blended or (`add`) added. `clip` (inclusive; nullptr = all of dst) only limits
// which pixels are written. A scale of 0 draws nothing. A cell past the last is cut to it and
// stored back.
void DrawSprite2(Sprite& src, Surface& dst, const Rect* clip, const Placement2& p, int alpha, bool add);

// Half the side of the square an extended sprite can cover (the dirty square around its centre).
int Sprite2HalfSide(const Sprite& s, int scaleX, int scaleY);

// `drawsp3`: the matrix (a, b; c, d) / 1000 maps an offset from the picture's centre to the
// screen point (x, y) + offset. The picture is read as an Alpha picture (colour and mask
// halves) at strength `alpha` (-1 = full, without the alpha step). A matrix whose determinant is
// below 0.001 draws nothing.
void DrawAffine(Sprite& src, Surface& dst, int x, int y, int a, int b, int c, int d, int alpha);

}  // namespace talemill
