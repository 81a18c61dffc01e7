#include "graphics/transform_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "graphics/blend.h"

namespace talemill {

namespace {

// Row starts are worked out wide: a centre anywhere in the int range times a step of up to
// 2^47 (a nearly singular matrix) does not fit 64 bits. Within a row's span the source point
// lies inside the picture, so the stepping itself runs in 64 bits.
__extension__ typedef __int128 Wide;

constexpr int64_t kOne = 65536;  // 1.0 in 16.16

Wide FloorDiv(Wide n, Wide d) {
  Wide q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}
Wide CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }

// Narrows [lo, hi] to the k with 0 <= p + step * k < limit; false when nothing is left.
bool NarrowSpan(Wide p, int64_t step, int64_t limit, int64_t& lo, int64_t& hi) {
  Wide first, last;
  if (step == 0) {
    if (p < 0 || p >= limit) return false;
    return lo <= hi;
  }
  if (step > 0) {
    first = CeilDiv(-p, step);
    last = FloorDiv(limit - 1 - p, step);
  } else {
    first = CeilDiv(limit - 1 - p, step);
    last = FloorDiv(-p, step);
  }
  if (first > lo) lo = first > hi ? hi + 1 : static_cast<int64_t>(first);
  if (last < hi) hi = last < lo ? lo - 1 : static_cast<int64_t>(last);
  return lo <= hi;
}

// The source point of the box's top-left pixel and its steps per pixel (a, c) and per row (b, d).
struct Mapping {
  Wide u0 = 0, v0 = 0;
  int64_t a = 0, b = 0, c = 0, d = 0;
};

// The picture's pixels as the row loop reads them: colour at (u, v) of the cell, its mask one
// visible width to the right, and the 8-bit index (for the key test) when there is a palette.
struct Source {
  const uint8_t* bottom = nullptr;  // row 0 counted from the top
  int stride = 0;
  int cellX = 0;
  int maskOffset = 0;                // bytes from a colour pixel to its mask pixel
  const uint8_t* palette = nullptr;  // 3 bytes an index, blue green red; null for 24-bit
  const uint8_t* Row(int v) const { return bottom - static_cast<ptrdiff_t>(v) * stride; }
};

// Calls paint(d, s, row, u) for every destination pixel of `box` whose source point falls
// inside the w x h picture; u, v are whole source pixels.
template <typename Paint>
void MapRows(const Mapping& m, Surface& dst, const Rect& box, int w, int h, const Paint& paint) {
  const int64_t limitU = int64_t{w} * kOne, limitV = int64_t{h} * kOne;
  for (int y = box.top; y <= box.bottom; ++y) {
    const Wide rows = y - box.top;
    const Wide pu = m.u0 + m.b * rows, pv = m.v0 + m.d * rows;
    int64_t lo = 0, hi = box.right - box.left;
    if (!NarrowSpan(pu, m.a, limitU, lo, hi) || !NarrowSpan(pv, m.c, limitV, lo, hi)) continue;
    int64_t u = static_cast<int64_t>(pu + Wide(m.a) * lo), v = static_cast<int64_t>(pv + Wide(m.c) * lo);
    uint8_t* d = dst.Row(y) + (box.left + lo) * 3;
    for (int64_t k = lo; k <= hi; ++k, d += 3, u += m.a, v += m.c) {
      paint(d, static_cast<int>(u >> 16), static_cast<int>(v >> 16));
    }
  }
}

// Pixel rules, one per mode, each of blue, green, red.
inline void PutAdd(uint8_t* d, const uint8_t* s, unsigned a) {
  for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(std::min(255u, unsigned{d[i]} + Mul(s[i], a)));
}
inline void PutMul(uint8_t* d, const uint8_t* s, unsigned a) {
  for (int i = 0; i < 3; ++i) d[i] = Mul(s[i], a);
}
inline void PutBlend(uint8_t* d, const uint8_t* s, unsigned a) {
  for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mul(s[i], a) + Mul(d[i], 255 - a));
}

struct BgrPalette {
  uint8_t bytes[256 * 3];
  explicit BgrPalette(const Surface& s) {
    for (int i = 0; i < 256; ++i) {
      const uint32_t c = s.palette[static_cast<size_t>(i)];
      bytes[i * 3] = c & 0xFF, bytes[i * 3 + 1] = (c >> 8) & 0xFF, bytes[i * 3 + 2] = (c >> 16) & 0xFF;
    }
  }
};

// The key of a keyed mode from the current cell: 3 bytes (24-bit) or an index (8-bit).
struct CellKey {
  uint8_t bgr[3] = {0, 0, 0};
  int index = -1;
};

CellKey KeyOf(const Sprite& s, int cellX, int visible) {
  CellKey k;
  const Surface& p = s.surface;
  const int bpp = p.bitsPerPixel / 8;
  if (s.transMode == TransMode::ColorKey) {
    k.bgr[0] = static_cast<uint8_t>(s.keyBlue), k.bgr[1] = static_cast<uint8_t>(s.keyGreen);
    k.bgr[2] = static_cast<uint8_t>(s.keyRed);
    k.index = s.keyIndex;
    return k;
  }
  const int x = s.transMode == TransMode::Leftup ? cellX : cellX + visible - 1;
  const uint8_t* at = p.Row(0) + x * bpp;
  if (bpp == 3) std::memcpy(k.bgr, at, 3);
  k.index = at[0];
  return k;
}

// Draws through the mapping with the rules of the picture's mode.
void PaintMapped(Sprite& src, int cell, Surface& dst, const Rect& box, const Mapping& m, int alpha, bool add) {
  const Surface& p = src.surface;
  const int w = src.VisibleWidth(), h = p.height;
  const int bpp = p.bitsPerPixel / 8;
  Source s;
  s.bottom = p.Row(0);
  s.stride = p.stride;
  s.cellX = cell * src.CellWidth();
  s.maskOffset = w * 3;
  const unsigned a = static_cast<unsigned>(std::clamp(alpha, 0, 255));
  auto at = [&s, bpp](int u, int v) { return s.Row(v) + (s.cellX + u) * bpp; };

  switch (src.transMode) {
    case TransMode::Copy:
      if (bpp == 3) {
        if (add) {
          MapRows(m, dst, box, w, h, [&](uint8_t* d, int u, int v) { PutAdd(d, at(u, v), a); });
        } else if (a >= 255) {
          MapRows(m, dst, box, w, h, [&](uint8_t* d, int u, int v) { std::memcpy(d, at(u, v), 3); });
        } else {
          MapRows(m, dst, box, w, h, [&](uint8_t* d, int u, int v) { PutBlend(d, at(u, v), a); });
        }
      } else {
        const BgrPalette pal(p);
        MapRows(m, dst, box, w, h, [&](uint8_t* d, int u, int v) {
          const uint8_t* c = pal.bytes + *at(u, v) * 3;
          add ? PutAdd(d, c, a) : PutMul(d, c, a);
        });
      }
      return;
    case TransMode::Leftup:
    case TransMode::Rightup:
    case TransMode::ColorKey: {
      const CellKey key = KeyOf(src, s.cellX, w);
      if (bpp == 3) {
        MapRows(m, dst, box, w, h, [&](uint8_t* d, int u, int v) {
          const uint8_t* c = at(u, v);
          if (c[0] == key.bgr[0] && c[1] == key.bgr[1] && c[2] == key.bgr[2]) return;
          add ? PutAdd(d, c, a) : PutMul(d, c, a);
        });
      } else {
        const BgrPalette pal(p);
        MapRows(m, dst, box, w, h, [&](uint8_t* d, int u, int v) {
          const int index = *at(u, v);
          if (index == key.index) return;
          const uint8_t* c = pal.bytes + index * 3;
          add ? PutAdd(d, c, a) : PutMul(d, c, a);
        });
      }
      return;
    }
    case TransMode::Alpha:
      if (bpp != 3) return;
      MapRows(m, dst, box, w, h, [&](uint8_t* d, int u, int v) {
        const uint8_t* c = at(u, v);
        const unsigned mask = c[s.maskOffset];
        const unsigned e = a >= 255 ? 255u - mask : Mul(255u - mask, a);
        if (add) {
          PutAdd(d, c, e);
        } else {
          PutBlend(d, c, e);
        }
      });
      return;
  }
}

// The picture's current cell, clamped (a cell past the last is stored back as the last).
bool DrawableCell(Sprite& src, int& cell) {
  if (!src.HasSurface() || src.cellCount < 1) return false;
  const int bits = src.surface.bitsPerPixel;
  if (bits != 24 && bits != 8) return false;
  if (src.cell >= src.cellCount) src.cell = src.cellCount - 1;
  cell = std::max(src.cell, 0);
  return src.VisibleWidth() > 0 && src.Height() > 0;
}

int64_t Fixed(double factor) {
  const double f = factor * static_cast<double>(kOne);
  constexpr double kLimit = 9.0e15;  // far beyond any step that can still land inside a picture
  return static_cast<int64_t>(std::clamp(f, -kLimit, kLimit));
}

// The box [left, right) x [top, bottom) in wide coordinates cut to `clip` (inclusive).
bool CutBox(int64_t left, int64_t top, int64_t right, int64_t bottom, const Rect& clip, Rect& out) {
  left = std::max<int64_t>(left, clip.left), top = std::max<int64_t>(top, clip.top);
  right = std::min<int64_t>(right - 1, clip.right), bottom = std::min<int64_t>(bottom - 1, clip.bottom);
  if (left > right || top > bottom) return false;
  out = Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
  return true;
}

Rect ClipOf(const Surface& dst, const Rect* clip) {
  Rect c = clip ? *clip : Rect{0, 0, dst.width - 1, dst.height - 1};
  ClipToSurface(dst, c);
  return c;
}

}  // namespace

int Sprite2HalfSide(const Sprite& s, int scaleX, int scaleY) {
  const int64_t h = int64_t{s.Height()} * scaleY / 100, w = int64_t{s.VisibleWidth()} * scaleX / 100;
  const double f = (std::floor(std::sqrt(static_cast<double>(h) * h + static_cast<double>(w) * w) + 1)) / 2;
  return static_cast<int>(std::min(std::floor(f), static_cast<double>(std::numeric_limits<int>::max() / 2)));
}

void DrawSprite2(Sprite& src, Surface& dst, const Rect* clip, const Placement2& p, int alpha, bool add) {
  int cell = 0;
  if (dst.bitsPerPixel != 24 || !DrawableCell(src, cell)) return;
  if (p.scaleX == 0 || p.scaleY == 0) return;  // a picture shrunk to nothing covers no pixel
  const int w = src.VisibleWidth(), h = src.Height();

  const double theta = -static_cast<double>(p.rotation % 360) * std::numbers::pi / 180.0;
  const double kx = p.scaleX == 100 ? 1.0 : 100.0 / p.scaleX, ky = p.scaleY == 100 ? 1.0 : 100.0 / p.scaleY;
  const double cs = std::cos(theta), sn = std::sin(theta);
  Mapping m;
  m.a = Fixed(kx * cs);
  m.b = Fixed(kx * sn);
  m.c = Fixed(-ky * sn);
  m.d = Fixed(ky * cs);

  const double sw = w * (p.scaleX * 0.01), sh = h * (p.scaleY * 0.01);
  const int64_t r = static_cast<int64_t>(std::min(std::floor(std::sqrt(sw * sw + sh * sh) * 0.5), 4.0e12));
  Rect box;
  if (!CutBox(p.centreX - r, p.centreY - r, p.centreX + r, p.centreY + r, ClipOf(dst, clip), box)) return;
  const int64_t dx = int64_t{box.left} - p.centreX, dy = int64_t{box.top} - p.centreY;
  m.u0 = Wide(w / 2) * kOne + Wide(m.a) * dx + Wide(m.b) * dy;
  m.v0 = Wide(h / 2) * kOne + Wide(m.c) * dx + Wide(m.d) * dy;
  PaintMapped(src, cell, dst, box, m, alpha < 0 ? 255 : alpha, add);
}

void DrawAffine(Sprite& src, Surface& dst, int x, int y, int a, int b, int c, int d, int alpha) {
  src.transMode = TransMode::Alpha;  // the picture is read as colour and mask halves from now on
  int cell = 0;
  if (dst.bitsPerPixel != 24 || src.surface.bitsPerPixel != 24 || !DrawableCell(src, cell)) return;
  const int64_t det = int64_t{a} * d - int64_t{b} * c;
  if (det > -1000 && det < 1000) return;  // |det| / 10^6 below 0.001: the picture has no area
  const int w = src.VisibleWidth(), h = src.Height();
  const int64_t halfW = std::abs(int64_t{a} * w / 2000) + std::abs(int64_t{b} * h / 2000) + 2;
  const int64_t halfH = std::abs(int64_t{c} * w / 2000) + std::abs(int64_t{d} * h / 2000) + 2;
  Rect box;
  if (!CutBox(x - halfW, y - halfH, x + halfW, y + halfH, ClipOf(dst, nullptr), box)) return;
  // The inverse matrix: 1000 / det x (d, -b; -c, a).
  const double k = 1000.0 / static_cast<double>(det);
  Mapping m;
  m.a = Fixed(k * d);
  m.b = Fixed(-k * b);
  m.c = Fixed(-k * c);
  m.d = Fixed(k * a);
  const int64_t dx = int64_t{box.left} - x, dy = int64_t{box.top} - y;
  m.u0 = Wide(w / 2) * kOne + Wide(m.a) * dx + Wide(m.b) * dy;
  m.v0 = Wide(h / 2) * kOne + Wide(m.c) * dx + Wide(m.d) * dy;

  const Surface& p = src.surface;
  Source s;
  s.bottom = p.Row(0);
  s.stride = p.stride;
  s.cellX = cell * src.CellWidth();
  const int maskOffset = w * 3;
  MapRows(m, dst, box, w, h, [&](uint8_t* out, int u, int v) {
    const uint8_t* col = s.Row(v) + (s.cellX + u) * 3;
    const unsigned mask = col[maskOffset];
    const unsigned keep = alpha < 0 ? mask : 255u - Mul(255u - mask, static_cast<unsigned>(std::clamp(alpha, 0, 255)));
    PutBlend(out, col, 255u - keep);
  });
}

}  // namespace talemill
