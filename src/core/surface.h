#pragma once
// A picture in the engine's own layout: 24-bit BGR (or 8-bit with a palette), rows padded
// to four bytes and stored bottom-up, because plug-ins receive these pixels as they are.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/picture_budget.h"

namespace talemill {

struct Surface {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;  // 24, or 8 with `palette`
  int stride = 0;         // bytes per row, a multiple of 4
  std::vector<uint8_t> pixels;
  std::array<uint32_t, 256> palette{};  // 0x00RRGGBB, used when bitsPerPixel == 8
  PictureLease lease;                   // a decoded picture's bytes, held against the budget

  bool Empty() const { return width <= 0 || height <= 0; }
  // Row y counted from the top of the picture.
  uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(height - 1 - y) * stride; }
  const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(height - 1 - y) * stride; }
};

inline int StrideFor(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

// Makes `s` a w x h surface filled with zero bytes (black).
void ResizeSurface(Surface& s, int w, int h, int bitsPerPixel = 24);
void FillSurface(Surface& s, uint32_t rgb);

}  // namespace talemill
