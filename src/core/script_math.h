#pragma once
// Arithmetic on numbers a script gave. Any int may arrive, so sums and products are formed in
// 64 bits and brought back into range (saturated), never left to overflow.
//
// Coordinates, sizes and counts are kept within ±kCoordinateLimit where they are stored: far
// beyond any screen (so what is drawn does not change), yet small enough that the sums and the
// products with a glyph step or a cell size the drawing code forms stay inside 64 bits and can
// be brought back to int.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace talemill {

inline constexpr int kCoordinateLimit = 1 << 20;

constexpr int SaturateInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
constexpr int SatAdd(int a, int b) { return SaturateInt(static_cast<int64_t>(a) + b); }
constexpr int SatSub(int a, int b) { return SaturateInt(static_cast<int64_t>(a) - b); }
constexpr int SatMul(int a, int b) { return SaturateInt(static_cast<int64_t>(a) * b); }
constexpr int SatNeg(int a) { return SaturateInt(-static_cast<int64_t>(a)); }

// A coordinate, size or count as it is stored: within ±kCoordinateLimit.
constexpr int ClampCoordinate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit)); }

}  // namespace talemill
