/*
 * Resets and creates a sprite's surface, with ReleaseSurface as the common first step, and tests
 * single pixels for transparency.
 */
#include "graphics/sprite.h"

#include <cstring>

namespace talemill {

void ReleaseSurface(Sprite& s) {
  // A tag set on a sprite that has no pixels yet survives the release.
  if (s.HasSurface() || !s.surface.pixels.empty()) s.tag.clear();
  s.surface = Surface{};
  s.additive = 0;
}

void ClearSprite(Sprite& s) {
  ReleaseSurface(s);
  s = Sprite{};
}

void CreateBlank(Sprite& s, int w, int h, int bits) {
  ReleaseSurface(s);
  ResizeSurface(s.surface, w, h, bits == 8 ? 8 : 24);
}

bool IsTransparentAt(const Sprite& s, int x, int y) {
  const Surface& p = s.surface;
  if (!s.HasSurface() || (p.bitsPerPixel != 24 && p.bitsPerPixel != 8) || y < 0 || y >= p.height || x < 0 ||
      x >= s.VisibleWidth()) {
    return false;
  }
  const int bpp = p.bitsPerPixel / 8;
  // A cell out of range is read as the nearest existing one.
  const int cell = s.cell < 0 ? 0 : (s.cell >= s.cellCount ? s.cellCount - 1 : s.cell);
  const int px = cell * s.CellWidth() + x;
  const uint8_t* at = p.Row(y) + px * bpp;
  switch (s.transMode) {
    case TransMode::Leftup:
    case TransMode::Rightup: {
      const uint8_t* key = p.Row(0) + (s.transMode == TransMode::Leftup ? 0 : (p.width - 1) * bpp);
      return std::memcmp(at, key, static_cast<size_t>(bpp)) == 0;
    }
    case TransMode::ColorKey:
      if (bpp == 1) return at[0] == s.keyIndex;
      return at[0] == s.keyBlue && at[1] == s.keyGreen && at[2] == s.keyRed;
    case TransMode::Alpha:
      // The mask half lies one visible width to the right: in cells 200 wide, x 10 of cell 1 is
      // column 210 and its mask column 310. A mask of 241 is transparent, 240 is not.
      return bpp == 3 && (p.Row(y) + (px + s.VisibleWidth()) * 3)[0] > 240;
    default:
      return false;
  }
}

}  // namespace talemill
