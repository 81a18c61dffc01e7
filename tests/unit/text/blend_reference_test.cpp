// BlendCell against a pixel-at-a-time reference, over cell widths that exercise every row
// length the blend loops split differently, at positions clipped on each side, with every
// shadow form, so that the fast row code stays exact.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "text/blend_rows.h"
#include "text/glyph.h"
#include "text/text_draw.h"

namespace talemill {
namespace {

void DarkenRef(uint8_t* p, int c) {
  for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(Mul255(p[k], 255 - c));
}

// What a cell blend draws, one pixel after another: the offset shadow first; then each pixel of
// the visible part darkened by its left neighbour's edge shadow and covered by the colour; then
// the edge shadow just right of the last column. The layer takes the visible rows as they are.
void BlendRef(const GlyphCell& cell, int x, int y, const ColourRamp& ramp, const ShadowStyle& shadow, Surface& target,
              TextLayer* layer) {
  const int w = cell.width, h = cell.height;
  auto cov = [&](int i, int j) { return static_cast<int>(cell.coverage[static_cast<size_t>(j) * w + i]); };
  if (shadow.shadow && shadow.offset) {
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const int sx = x + i + shadow.dx, sy = y + j + shadow.dy;
        if (cov(i, j) && sx >= 0 && sy >= 0 && sx < target.width && sy < target.height) {
          DarkenRef(target.Row(sy) + 3 * sx, cov(i, j));
        }
      }
    }
  }
  const bool edge = shadow.shadow && !shadow.offset;
  const int i0 = std::max(0, -x), i1 = std::min(w, target.width - x);
  if (i0 >= i1) return;
  for (int j = std::max(0, -y); j < h && y + j < target.height; ++j) {
    const int py = y + j;
    for (int i = i0; i < i1; ++i) {
      const int c = cov(i, j);
      if (layer) {
        layer->mask[static_cast<size_t>(py) * layer->width + x + i] = static_cast<uint8_t>(c);
        for (int k = 0; k < 3; ++k) layer->colour.Row(py)[3 * (x + i) + k] = ramp.bgr[3 * c + k];
      }
      uint8_t* p = target.Row(py) + 3 * (x + i);
      if (edge && i > 0) DarkenRef(p, cov(i - 1, j));
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(Mul255(p[k], 255 - c) + ramp.bgr[3 * c + k]);
    }
    if (edge && i1 == w && x + w < target.width) DarkenRef(target.Row(py) + 3 * (x + w), cov(w - 1, j));
  }
}

// A cell with blank margins and rows of every kind: empty, one pixel, partly and fully covered.
GlyphCell RandomCell(int w, int h, std::mt19937& rng) {
  GlyphCell cell;
  cell.width = w;
  cell.height = h;
  cell.coverage.assign(static_cast<size_t>(w) * h, 0);
  for (int j = 0; j < h; ++j) {
    const int kind = static_cast<int>(rng() % 4);
    for (int i = 0; i < w; ++i) {
      uint8_t& c = cell.coverage[static_cast<size_t>(j) * w + i];
      if (kind == 1 && i == j % w) c = static_cast<uint8_t>(1 + rng() % 255);
      if (kind == 2 && i > 0 && i + 1 < w) c = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() % 256);
      if (kind == 3) c = static_cast<uint8_t>(rng() % 2 ? 255 : rng() % 256);
    }
  }
  ExpandCell(cell);
  return cell;
}

Surface Noise(int w, int h, std::mt19937& rng) {
  Surface s;
  ResizeSurface(s, w, h, 24);
  for (uint8_t& b : s.pixels) b = static_cast<uint8_t>(rng());
  return s;
}

TEST(BlendReference, EveryRowLengthAndClipMatchesThePixelLoop) {
  std::mt19937 rng(7);
  constexpr int kW = 48, kH = 20;
  const ShadowStyle shadows[] = {ShadowStyle{}, ShadowStyle{true, false, 0, 0}, ShadowStyle{true, true, 2, 1},
                                 ShadowStyle{true, true, -3, -2}};
  ColourRamp ramp;
  for (int w = 1; w <= 40; ++w) {
    const int h = 1 + w % 7;
    for (int colour : {0xFFFFFF, 0x3366CC}) {
      SetRampColour(ramp, colour);
      for (const ShadowStyle& shadow : shadows) {
        for (int x : {-w + 1, -3, 0, 5, kW - w, kW - w + 2, kW - 1}) {
          for (int y : {-1, 0, kH - h + 1}) {
            GlyphCell cell = RandomCell(w, h, rng);
            const Surface background = Noise(kW, kH, rng);
            Surface fast = background, slow = background;
            TextLayer fastLayer, slowLayer;
            ResetTextLayer(fastLayer, kW, kH);
            ResetTextLayer(slowLayer, kW, kH);
            BlendCell(cell, x, y, ramp, shadow, fast, &fastLayer);
            BlendRef(cell, x, y, ramp, shadow, slow, &slowLayer);
            ASSERT_EQ(fast.pixels, slow.pixels) << "w " << w << " x " << x << " y " << y << " shadow "
                                                << shadow.shadow << shadow.offset;
            ASSERT_EQ(fastLayer.mask, slowLayer.mask) << "w " << w << " x " << x << " y " << y;
            ASSERT_EQ(fastLayer.colour.pixels, slowLayer.colour.pixels) << "w " << w << " x " << x << " y " << y;
            // Drawn again in the same colour, from the cell's kept premultiplied rows.
            BlendCell(cell, x, y, ramp, shadow, fast, nullptr);
            BlendRef(cell, x, y, ramp, shadow, slow, nullptr);
            ASSERT_EQ(fast.pixels, slow.pixels) << "again: w " << w << " x " << x << " y " << y;
          }
        }
      }
    }
  }
}

// Both builds of the row loop, whichever this machine would choose, at every row length.
TEST(BlendReference, RowLoopOfEachVectorUnitMatchesTheByteFormula) {
  std::mt19937 rng(11);
  std::vector<VectorUnit> units = {VectorUnit::Baseline};
  if (MachineVectorUnit() == VectorUnit::Wide) units.push_back(VectorUnit::Wide);
  for (VectorUnit unit : units) {
    for (int bytes = 0; bytes <= 100; ++bytes) {
      for (bool edge : {false, true}) {
        std::vector<uint8_t> dst(static_cast<size_t>(bytes)), keep(dst.size()), keepLeft(dst.size()), premul(dst.size());
        for (size_t k = 0; k < dst.size(); ++k) {
          const int c = static_cast<int>(rng() % 256);
          dst[k] = static_cast<uint8_t>(rng());
          keep[k] = static_cast<uint8_t>(255 - c);
          keepLeft[k] = static_cast<uint8_t>(rng() % 3 ? 255 : rng());
          premul[k] = static_cast<uint8_t>(Mul255(static_cast<int>(rng() % 256), c));
        }
        std::vector<uint8_t> expected = dst;
        for (size_t k = 0; k < dst.size(); ++k) {
          const int p = edge ? Mul255(expected[k], keepLeft[k]) : expected[k];
          expected[k] = static_cast<uint8_t>(Mul255(p, keep[k]) + premul[k]);
        }
        RowBlend r;
        r.dst = dst.data();
        r.premul3 = premul.data();
        r.keep3 = keep.data();
        r.keepLeft3 = keepLeft.data();
        r.bytes = bytes;
        BlendRow(r, edge, unit);
        ASSERT_EQ(dst, expected) << "bytes " << bytes << " edge " << edge << " unit " << static_cast<int>(unit);
      }
    }
  }
}

}  // namespace
}  // namespace talemill
