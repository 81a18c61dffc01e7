#include "text/text_draw.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "text/blend_rows.h"
#include "text/glyph.h"

namespace talemill {

namespace {

inline uint8_t* PixelAt(Surface& s, int x, int y) { return s.Row(y) + 3 * x; }
inline bool Inside(const Surface& s, int x, int y) { return x >= 0 && y >= 0 && x < s.width && y < s.height; }

inline void Darken(uint8_t* p, int c) {
  const int keep = 255 - c;
  p[0] = static_cast<uint8_t>(Mul255(p[0], keep));
  p[1] = static_cast<uint8_t>(Mul255(p[1], keep));
  p[2] = static_cast<uint8_t>(Mul255(p[2], keep));
}

// p = min(255, mul(p, 255 - c) + premultiplied colour).
inline void Over(uint8_t* p, int c, const uint8_t* premulBgr) {
  const int keep = 255 - c;
  p[0] = static_cast<uint8_t>(std::min(255, Mul255(p[0], keep) + premulBgr[0]));
  p[1] = static_cast<uint8_t>(std::min(255, Mul255(p[1], keep) + premulBgr[1]));
  p[2] = static_cast<uint8_t>(std::min(255, Mul255(p[2], keep) + premulBgr[2]));
}

// Cell rows are a few dozen bytes: copied inline rather than through a library call, in blocks
// of thirty-two, sixteen or eight with the last block overlapping the one before it.
inline void CopySmall(const uint8_t* from, uint8_t* to, int bytes) {
  if (bytes >= 16) {
    int k = 0;
    for (; k + 32 < bytes; k += 32) std::memcpy(to + k, from + k, 32);
    if (k + 16 < bytes) std::memcpy(to + k, from + k, 16);
    std::memcpy(to + bytes - 16, from + bytes - 16, 16);
  } else if (bytes >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + bytes - 8, from + bytes - 8, 8);
  } else {
    for (int k = 0; k < bytes; ++k) to[k] = from[k];
  }
}

}  // namespace

TextRect Intersect(const TextRect& a, const TextRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

void SetRampColour(ColourRamp& ramp, int colour) {
  colour &= 0xFFFFFF;
  if (ramp.colour == colour) return;
  ramp.colour = colour;
  const uint8_t bgr[3] = {static_cast<uint8_t>(colour & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
                          static_cast<uint8_t>((colour >> 16) & 0xFF)};
  for (int c = 0; c < 256; ++c) {
    for (int k = 0; k < 3; ++k) ramp.bgr[3 * c + k] = static_cast<uint8_t>(Mul255(bgr[k], c));
  }
}

void BlendCell(GlyphCell cell, int x, int y, int colour, const ShadowStyle& shadow, Surface& target,
               TextLayer* layer) {
  ColourRamp ramp;
  SetRampColour(ramp, colour);
  BlendCell(cell, x, y, ramp, shadow, target, layer);
}

void BlendCell(GlyphCell& cell, int x, int y, const ColourRamp& ramp, const ShadowStyle& shadow,
               Surface& target, TextLayer* layer) {
  if (target.bitsPerPixel != 24 || cell.width > kMaxGlyphSize) return;
  const int w = cell.width, h = cell.height, targetW = target.width, targetH = target.height;
  const uint8_t* coverage = cell.coverage.data();
  if (shadow.shadow && shadow.offset) {
    for (int j = 0; j < h; ++j) {
      const uint8_t* cov = coverage + static_cast<size_t>(j) * w;
      for (int i = 0; i < w; ++i) {
        const int sx = x + i + shadow.dx, sy = y + j + shadow.dy;
        if (cov[i] && Inside(target, sx, sy)) Darken(PixelAt(target, sx, sy), cov[i]);
      }
    }
  }
  const bool edgeShadow = shadow.shadow && !shadow.offset;
  const int i0 = std::max(0, -x), i1 = std::min(w, targetW - x);
  if (i0 >= i1) return;
  if (cell.premulColour != ramp.colour) {
    cell.premulColour = ramp.colour;
    cell.premul3.resize(cell.coverage.size() * 3);
    for (size_t i = 0; i < cell.coverage.size(); ++i) std::copy_n(&ramp.bgr[3 * cell.coverage[i]], 3, &cell.premul3[3 * i]);
  }
  const VectorUnit unit = MachineVectorUnit();
  const int j0 = std::max(0, -y), j1 = std::min(h, targetH - y);
  // The row blend is a call the compiler cannot see into: what every row uses is read once here.
  const int* const rowFirst = cell.rowFirst.data();
  const int* const rowEnd = cell.rowEnd.data();
  const uint8_t* const keep3 = cell.keep3.data();
  const uint8_t* const premul3 = cell.premul3.data();
  // The target's rows run bottom-up: row y + j lies `stride` bytes before row y + j - 1. The
  // offset of the cell's column x in row y + j (pointers are made only for bytes inside).
  uint8_t* const pixels = target.pixels.data();
  const ptrdiff_t stride = target.stride;
  ptrdiff_t rowOffset = static_cast<ptrdiff_t>(targetH - 1 - (y + j0)) * stride + 3 * x;
  // The last column's shadow falls just right of the cell (mostly that column is blank).
  const bool shadowRight = edgeShadow && i1 == w && x + w < targetW;
  for (int j = j0; j < j1; ++j, rowOffset -= stride) {
    const int first = std::max(i0, rowFirst[j]);
    const int end = std::min(i1, rowEnd[j]);
    if (first < end) {
      const uint8_t* keepRow = keep3 + static_cast<size_t>(j) * (3 * w + 3) + 3 * first;
      RowBlend blend;
      blend.dst = pixels + rowOffset + 3 * first;
      blend.premul3 = premul3 + static_cast<size_t>(j) * 3 * w + 3 * first;
      blend.keep3 = keepRow + 3;
      blend.keepLeft3 = keepRow;
      blend.bytes = 3 * (end - first);
      BlendRow(blend, edgeShadow, unit);
    }
    if (shadowRight) {
      const uint8_t c = coverage[static_cast<size_t>(j) * w + w - 1];
      if (c) Darken(pixels + rowOffset + 3 * w, c);
    }
  }
  // The layer takes the whole cell rows, zeros included. Written after the blend: the layer's
  // colour rows usually sit at the same offsets within a page as the screen's, and the processor
  // would hold each screen read back behind the layer writes it mistakes for the same address.
  if (!layer || x + i1 > layer->width) return;
  const int layerEnd = std::min(j1, layer->height - y);
  if (j0 >= layerEnd) return;
  // Byte stores may alias anything, so what the rows use is read once here, not after each copy.
  const int n = i1 - i0;
  const size_t maskStride = static_cast<size_t>(layer->width);
  uint8_t* mask = layer->mask.data() + static_cast<size_t>(y + j0) * maskStride + x + i0;
  uint8_t* colour = layer->colour.Row(y + j0) + 3 * (x + i0);
  const size_t colourStride = static_cast<size_t>(layer->colour.stride);  // its rows run bottom-up
  const uint8_t* cov = coverage + static_cast<size_t>(j0) * w + i0;
  const uint8_t* pre = premul3 + static_cast<size_t>(j0) * 3 * w + 3 * i0;
  for (int j = j0;;) {
    CopySmall(cov, mask, n);
    CopySmall(pre, colour, 3 * n);
    if (++j == layerEnd) break;
    cov += w, pre += 3 * w, mask += maskStride, colour -= colourStride;
  }
}

void ResetTextLayer(TextLayer& layer, int width, int height) {
  if (layer.width != width || layer.height != height || layer.colour.width != width) {
    layer.width = width;
    layer.height = height;
    layer.mask.assign(static_cast<size_t>(width) * height, 0);
    ResizeSurface(layer.colour, width, height, 24);
    return;
  }
  ClearTextLayer(layer);
}

void ClearTextLayer(TextLayer& layer) {
  std::fill(layer.mask.begin(), layer.mask.end(), 0);
  std::fill(layer.colour.pixels.begin(), layer.colour.pixels.end(), 0);
}

void BlendTextLayer(const TextLayer& layer, const TextRect& area, const ShadowStyle& shadow, Surface& target) {
  if (target.bitsPerPixel != 24) return;
  const TextRect a = Intersect(area, {0, 0, std::min(layer.width, target.width), std::min(layer.height, target.height)});
  if (a.Empty()) return;
  if (shadow.shadow && shadow.offset) {
    for (int y = a.top; y < a.bottom; ++y) {
      const uint8_t* mask = layer.mask.data() + static_cast<size_t>(y) * layer.width;
      for (int x = a.left; x < a.right; ++x) {
        const int sx = x + shadow.dx, sy = y + shadow.dy;
        if (mask[x] && Inside(target, sx, sy)) Darken(PixelAt(target, sx, sy), mask[x]);
      }
    }
  }
  const bool edgeShadow = shadow.shadow && !shadow.offset;
  for (int y = a.top; y < a.bottom; ++y) {
    const uint8_t* mask = layer.mask.data() + static_cast<size_t>(y) * layer.width;
    const uint8_t* colour = layer.colour.Row(y);
    uint8_t* row = target.Row(y);
    for (int x = a.left; x < a.right; ++x) {
      const int c = mask[x];
      if (!c) continue;
      Over(row + 3 * x, c, colour + 3 * x);
      if (edgeShadow && x + 1 < target.width) Darken(row + 3 * (x + 1), c);
    }
  }
}

void TintRect(Surface& target, const TextRect& area, int colour) {
  if (target.bitsPerPixel != 24 || (colour & 0xFFFFFF) == 0xFFFFFF) return;
  const TextRect a = Intersect(area, {0, 0, target.width, target.height});
  const int r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  for (int y = a.top; y < a.bottom; ++y) {
    uint8_t* p = target.Row(y) + 3 * a.left;
    for (int x = a.left; x < a.right; ++x, p += 3) {
      p[0] = static_cast<uint8_t>(Mul255(p[0], b));
      p[1] = static_cast<uint8_t>(Mul255(p[1], g));
      p[2] = static_cast<uint8_t>(Mul255(p[2], r));
    }
  }
}

}  // namespace talemill
