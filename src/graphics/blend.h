#pragma once
// Pixel arithmetic shared by every drawing routine: the multiply table and sprite drawing.
#include <cstdint>

#include "core/surface.h"
#include "graphics/graphics_state.h"
#include "graphics/sprite.h"

namespace talemill {

struct EngineState;

// mul(a, b) = floor(a * b / 255), the multiply table's entry. The shift form gives the same
// byte for every a, b in 0 ... 255 (checked against the division in the unit tests).
constexpr uint8_t Mul(unsigned a, unsigned b) {
  const unsigned x = a * b;
  return static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
}

// mul(n, a) + mul(o, 255 - a) over `count` bytes.
void BlendBytes(uint8_t* out, const uint8_t* newer, const uint8_t* older, int count, unsigned a);

// Bytes i of [0, count) with i % 2 == parity become mul(n, level) + mul(o, 255 - level); the
// others keep their value.
void FadeAlternateBytes(const uint8_t* n, const uint8_t* o, uint8_t* d, int count, int parity, unsigned level);

// The leading whole blocks of an Alpha row drawn at full strength (d = mul(s, 255 - m) +
// mul(d, m), m the mask pixels' blue bytes); returns how many pixels it drew (0 when the
// processor has no vector form), the caller draws the rest.
int AlphaBlocks(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n);

// Draws the current cell of `src` onto the 24-bit `dst` with its top-left corner at (x, y).
// `clip` is inclusive (nullptr: all of dst); every write also stays inside dst and the screen.
// A `cell` at or past `cellCount` is cut to the last cell and stored back.
void DrawSprite(const EngineState& st, Sprite& src, Surface& dst, const Rect* clip, int x, int y);

// Copies the rectangle of `from` onto the same place of `to` (both 24-bit), clipped to both.
void CopyRect(const Surface& from, Surface& to, const Rect& r);
void FillRect(Surface& s, const Rect& r, uint32_t rgb);

// `nega` 1, `monocro`, `nega` 2 over the rectangle, in that order.
void ApplyColourFilters(const GraphicsState& g, Surface& s, const Rect& r);

// The rectangle cut to the surface; false when nothing is left.
bool ClipToSurface(const Surface& s, Rect& r);

}  // namespace talemill
