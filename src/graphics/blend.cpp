#include "graphics/blend.h"

#include <algorithm>
#include <cstring>

#include "core/engine_state.h"

namespace talemill {

namespace {

constexpr int kChunk = 256;  // pixels per pass of the palette conversion buffer

// Mul on 16-bit lanes; written so the compiler can vectorise the loops that use it.
inline uint16_t Mul16(uint16_t a, uint16_t b) {
  const uint16_t x = static_cast<uint16_t>(a * b);
  return static_cast<uint16_t>((x + 1 + (x >> 8)) >> 8);
}

// One pixel: d = mul(s, 255 - w) + mul(d, w).
inline void BlendPixel(uint8_t* d, const uint8_t* s, unsigned w) {
  for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Mul(s[c], 255 - w) + Mul(d[c], w));
}

// The end of the run of pixels from `i` whose mask byte is `value`. Eight pixels are tested at
// once where the whole mask pixels hold the value (grey masks), one by one elsewhere.
int RunEnd(const uint8_t* mask, int i, int n, uint8_t value) {
  uint64_t pattern;
  std::memset(&pattern, value, sizeof pattern);
  while (i + 8 <= n) {
    uint64_t a, b, c;
    std::memcpy(&a, mask + i * 3, 8);
    std::memcpy(&b, mask + i * 3 + 8, 8);
    std::memcpy(&c, mask + i * 3 + 16, 8);
    if (((a ^ pattern) | (b ^ pattern) | (c ^ pattern)) != 0) break;
    i += 8;
  }
  while (i < n && mask[i * 3] == value) ++i;
  return i;
}

// One row of an Alpha sprite: colour pixels `s`, mask pixels `mask` (blue byte), n pixels.
// Masks are mostly runs of opaque and clear pixels: those are copied or passed over whole.
void AlphaRow(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n, int alpha, bool additive) {
  if (additive) {
    for (int i = 0; i < n; ++i) {
      const unsigned m = mask[i * 3];
      for (int c = 0; c < 3; ++c) {
        const unsigned src = alpha < 0 ? s[i * 3 + c] : Mul(static_cast<unsigned>(alpha), s[i * 3 + c]);
        d[i * 3 + c] = static_cast<uint8_t>(std::min(255u, Mul(d[i * 3 + c], m) + src));
      }
    }
    return;
  }
  for (int i = alpha < 0 ? AlphaBlocks(d, s, mask, n) : 0; i < n;) {
    const uint8_t m = mask[i * 3];
    if (m == 255) {
      i = RunEnd(mask, i + 1, n, 255);
    } else if (m == 0) {
      const int end = RunEnd(mask, i + 1, n, 0);
      if (alpha < 0) {
        std::memcpy(d + i * 3, s + i * 3, static_cast<size_t>(end - i) * 3);
      } else {
        BlendBytes(d + i * 3, s + i * 3, d + i * 3, (end - i) * 3, static_cast<unsigned>(alpha));
      }
      i = end;
    } else {
      // e = mul(255 - m, A) is the source's weight; the destination keeps 255 - e.
      const unsigned w = alpha < 0 ? m : 255u - Mul(255u - m, static_cast<unsigned>(alpha));
      BlendPixel(d + i * 3, s + i * 3, w);
      ++i;
    }
  }
}

// Pixels not equal to the key are copied (alpha < 0) or blended with alpha.
void KeyedRow(uint8_t* d, const uint8_t* s, int n, const uint8_t* key, int alpha) {
  for (int i = 0; i < n; ++i, d += 3, s += 3) {
    if (s[0] == key[0] && s[1] == key[1] && s[2] == key[2]) continue;
    if (alpha < 0) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    } else {
      BlendBytes(d, s, d, 3, static_cast<unsigned>(alpha));
    }
  }
}

void PaletteToBgr(const Surface& src, const uint8_t* idx, int n, uint8_t* out) {
  for (int i = 0; i < n; ++i) {
    const uint32_t c = src.palette[idx[i]];
    out[i * 3] = c & 0xFF;
    out[i * 3 + 1] = (c >> 8) & 0xFF;
    out[i * 3 + 2] = (c >> 16) & 0xFF;
  }
}

// 8-bit rows: keyed pixels compare the index, the rest are drawn through the palette.
void PaletteRow(uint8_t* d, const Surface& src, const uint8_t* idx, int n, int keyIndex, int alpha) {
  uint8_t colours[kChunk * 3];
  for (int start = 0; start < n; start += kChunk) {
    const int len = std::min(kChunk, n - start);
    PaletteToBgr(src, idx + start, len, colours);
    for (int i = 0; i < len; ++i) {
      if (keyIndex >= 0 && idx[start + i] == keyIndex) continue;
      uint8_t* dp = d + (start + i) * 3;
      if (alpha < 0) {
        std::memcpy(dp, colours + i * 3, 3);
      } else {
        BlendBytes(dp, colours + i * 3, dp, 3, static_cast<unsigned>(alpha));
      }
    }
  }
}

// Asks for the next row of an Alpha sprite (colour and mask halves, and the pixels it lands
// on) while this row is drawn: the rows are far apart, so the processor cannot guess them.
void PrefetchRow(const uint8_t* d, const uint8_t* s, const uint8_t* mask, int bytes) {
  for (int k = 0; k < bytes; k += 64) {
    __builtin_prefetch(d + k, 1);
    __builtin_prefetch(s + k);
    __builtin_prefetch(mask + k);
  }
}

}  // namespace

void BlendBytes(uint8_t* out, const uint8_t* newer, const uint8_t* older, int count, unsigned a) {
  const uint16_t na = static_cast<uint16_t>(a), oa = static_cast<uint16_t>(255 - a);
  for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(Mul16(newer[i], na) + Mul16(older[i], oa));
}

bool ClipToSurface(const Surface& s, Rect& r) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, s.width - 1);
  r.bottom = std::min(r.bottom, s.height - 1);
  return r.left <= r.right && r.top <= r.bottom;
}

void DrawSprite(const EngineState& st, Sprite& src, Surface& dst, const Rect* clip, int x, int y) {
  if (dst.bitsPerPixel != 24 || !src.HasSurface() || src.cellCount < 1) return;
  if (src.cell >= src.cellCount) src.cell = src.cellCount - 1;
  const int cell = std::max(src.cell, 0);
  const Surface& s = src.surface;
  if (s.bitsPerPixel != 24 && s.bitsPerPixel != 8) return;
  const bool alphaMode = src.transMode == TransMode::Alpha;
  if (alphaMode && s.bitsPerPixel != 24) return;

  Rect c = clip ? *clip : Rect{0, 0, dst.width - 1, dst.height - 1};
  c.right = std::min(c.right, st.ScreenWidth - 1);
  c.bottom = std::min(c.bottom, st.ScreenHeight - 1);
  if (!ClipToSurface(dst, c)) return;

  const int visible = src.VisibleWidth();
  const int cellX = cell * src.CellWidth();
  // Positions come from scripts: the far edges are worked out wide so no sum can overflow.
  const int x0 = std::max(x, c.left), x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + visible - 1, c.right));
  const int y0 = std::max(y, c.top), y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + s.height - 1, c.bottom));
  if (x0 > x1 || y0 > y1) return;
  const int n = x1 - x0 + 1;
  const int srcX = cellX + (x0 - x);
  const int bpp = s.bitsPerPixel / 8;

  // The key of the keyed modes; compared as bytes (24-bit) or as an index (8-bit).
  uint8_t key[3] = {0, 0, 0};
  int keyIndex = -1;
  bool keyed = true;
  switch (src.transMode) {
    case TransMode::Leftup:
    case TransMode::Rightup: {
      const int kx = src.transMode == TransMode::Leftup ? 0 : s.width - 1;
      const uint8_t* p = s.Row(0) + kx * bpp;
      if (bpp == 3) std::memcpy(key, p, 3);
      keyIndex = p[0];
      break;
    }
    case TransMode::ColorKey:
      key[0] = static_cast<uint8_t>(src.keyBlue), key[1] = static_cast<uint8_t>(src.keyGreen),
      key[2] = static_cast<uint8_t>(src.keyRed);
      keyIndex = src.keyIndex;
      break;
    default:
      keyed = false;
      break;
  }
  const int alpha = src.alpha;
  // Bottom row first: the rows of both surfaces are stored bottom-up, so memory is walked forwards.
  for (int dy = y1; dy >= y0; --dy) {
    uint8_t* d = dst.Row(dy) + x0 * 3;
    const uint8_t* sp = s.Row(dy - y) + srcX * bpp;
    if (alphaMode) {
      if (dy > y0) PrefetchRow(dst.Row(dy - 1) + x0 * 3, sp + s.stride, sp + s.stride + visible * 3, n * 3);
      AlphaRow(d, sp, sp + visible * 3, n, alpha, src.additive != 0);
    } else if (bpp == 1) {
      PaletteRow(d, s, sp, n, keyed ? keyIndex : -1, alpha);
    } else if (keyed) {
      KeyedRow(d, sp, n, key, alpha);
    } else if (alpha < 0) {
      std::memcpy(d, sp, static_cast<size_t>(n) * 3);
    } else {
      BlendBytes(d, sp, d, n * 3, static_cast<unsigned>(alpha));
    }
  }
}

void CopyRect(const Surface& from, Surface& to, const Rect& r) {
  Rect c = r;
  if (from.bitsPerPixel != 24 || to.bitsPerPixel != 24 || !ClipToSurface(from, c) || !ClipToSurface(to, c)) return;
  const size_t bytes = static_cast<size_t>(c.right - c.left + 1) * 3;
  for (int y = c.bottom; y >= c.top; --y) std::memcpy(to.Row(y) + c.left * 3, from.Row(y) + c.left * 3, bytes);
}

void FillRect(Surface& s, const Rect& r, uint32_t rgb) {
  Rect c = r;
  if (s.bitsPerPixel != 24 || !ClipToSurface(s, c)) return;
  const uint8_t b = rgb & 0xFF, g = (rgb >> 8) & 0xFF, red = (rgb >> 16) & 0xFF;
  for (int y = c.top; y <= c.bottom; ++y) {
    uint8_t* p = s.Row(y) + c.left * 3;
    for (int x = c.left; x <= c.right; ++x, p += 3) p[0] = b, p[1] = g, p[2] = red;
  }
}

void ApplyColourFilters(const GraphicsState& g, Surface& s, const Rect& r) {
  if (g.negaMode == 0 && !g.monocroOn) return;
  Rect c = r;
  if (s.bitsPerPixel != 24 || !ClipToSurface(s, c)) return;
  const int n = c.right - c.left + 1;
  const unsigned mb = static_cast<unsigned>(g.monocroBlue), mg = static_cast<unsigned>(g.monocroGreen),
                 mr = static_cast<unsigned>(g.monocroRed);
  for (int y = c.top; y <= c.bottom; ++y) {
    uint8_t* p = s.Row(y) + c.left * 3;
    if (g.negaMode == 1) {
      for (int i = 0; i < n * 3; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
    }
    if (g.monocroOn) {
      for (int i = 0; i < n; ++i) {
        uint8_t* q = p + i * 3;
        const unsigned grey = (q[0] + q[1] + q[2]) / 3u;
        q[0] = Mul(grey, mb), q[1] = Mul(grey, mg), q[2] = Mul(grey, mr);
      }
    }
    if (g.negaMode == 2) {
      for (int i = 0; i < n * 3; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
    }
  }
}

}  // namespace talemill
