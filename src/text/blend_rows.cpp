#include "text/blend_rows.h"

#include <cstring>

#include "text/glyph.h"

namespace talemill {

namespace {

// Colour bytes in 16-bit lanes; the compiler maps these onto the vector unit the function is
// built for. mul(p, 255 - c) + mul(colour, c) never exceeds 255, so no clamp is needed.
typedef uint16_t U16x32 __attribute__((vector_size(64)));
typedef uint8_t U8x32 __attribute__((vector_size(32)));
typedef uint16_t U16x16 __attribute__((vector_size(32)));
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint8_t U8x8 __attribute__((vector_size(8)));

// The blend of the row's bytes [k, k + lanes) into `out` (which may be the row itself). Vectors
// stay inside: wide ones may not cross a function boundary on every target. Always inlined, so
// that each build below gets its own copy for its own unit.
template <typename Wide, typename Narrow, bool kEdge>
[[gnu::always_inline]] inline void BlendBlock(const RowBlend& r, int k, uint8_t* out) {
  Narrow bytes;
  std::memcpy(&bytes, r.dst + k, sizeof bytes);
  Wide p = __builtin_convertvector(bytes, Wide);
  if constexpr (kEdge) {
    std::memcpy(&bytes, r.keepLeft3 + k, sizeof bytes);
    const Wide t = p * __builtin_convertvector(bytes, Wide);
    p = (t + 1 + (t >> 8)) >> 8;
  }
  std::memcpy(&bytes, r.keep3 + k, sizeof bytes);
  const Wide t = p * __builtin_convertvector(bytes, Wide);
  std::memcpy(&bytes, r.premul3 + k, sizeof bytes);
  const Wide blended = ((t + 1 + (t >> 8)) >> 8) + __builtin_convertvector(bytes, Wide);
  bytes = __builtin_convertvector(blended, Narrow);
  std::memcpy(out, &bytes, sizeof bytes);
}

// Blocks over a row of at least one block. Each byte depends only on itself, so the last block,
// which may overlap the one before it, is blended from the row as it was and stored last.
template <typename Wide, typename Narrow, bool kEdge>
[[gnu::always_inline]] inline void BlendRowBlocks(const RowBlend& r) {
  constexpr int kLanes = static_cast<int>(sizeof(Narrow));
  const int last = r.bytes - kLanes;
  uint8_t tail[kLanes];
  BlendBlock<Wide, Narrow, kEdge>(r, last, tail);
  for (int k = 0; k < last; k += kLanes) BlendBlock<Wide, Narrow, kEdge>(r, k, r.dst + k);
  std::memcpy(r.dst + last, tail, kLanes);
}

template <bool kEdge, bool kWide>
[[gnu::always_inline]] inline void BlendRowBody(const RowBlend& r) {
  if (kWide && r.bytes >= 32) {
    BlendRowBlocks<U16x32, U8x32, kEdge>(r);
  } else if (r.bytes >= 16) {
    BlendRowBlocks<U16x16, U8x16, kEdge>(r);
  } else if (r.bytes >= 8) {
    BlendRowBlocks<U16x8, U8x8, kEdge>(r);
  } else {
    for (int k = 0; k < r.bytes; ++k) {
      int p = r.dst[k];
      if constexpr (kEdge) p = Mul255(p, r.keepLeft3[k]);
      r.dst[k] = static_cast<uint8_t>(Mul255(p, r.keep3[k]) + r.premul3[k]);
    }
  }
}

template <bool kEdge>
void BlendRowBaseline(const RowBlend& r) {
  BlendRowBody<kEdge, false>(r);
}

#if defined(__x86_64__) && defined(__GNUC__)
constexpr bool kHaveWideBuild = true;
template <bool kEdge>
[[gnu::target("avx2")]] void BlendRowWide(const RowBlend& r) {
  BlendRowBody<kEdge, true>(r);
}
#else
constexpr bool kHaveWideBuild = false;
template <bool kEdge>
void BlendRowWide(const RowBlend& r) {
  BlendRowBody<kEdge, false>(r);
}
#endif

}  // namespace

VectorUnit MachineVectorUnit() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (kHaveWideBuild && __builtin_cpu_supports("avx2")) return VectorUnit::Wide;
#endif
  return VectorUnit::Baseline;
}

void BlendRow(const RowBlend& r, bool edgeShadow, VectorUnit unit) {
  if (unit == VectorUnit::Wide) {
    edgeShadow ? BlendRowWide<true>(r) : BlendRowWide<false>(r);
  } else {
    edgeShadow ? BlendRowBaseline<true>(r) : BlendRowBaseline<false>(r);
  }
}

}  // namespace talemill
