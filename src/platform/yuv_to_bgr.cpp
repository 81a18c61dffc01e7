// Fixed point with 6 fraction bits in 16-bit steps that the vector loop mirrors lane for lane. A
// sample's term is (sample * c) >> 8 (the vector "multiply high" of the sample shifted up 8), less
// the same term of the sample's zero (16 for luma, 128 for chroma). The luma is scaled by 1.164;
// the chroma terms are 1.596 V (red), 0.391 U + 0.813 V (green) and 2.018 U (blue).
#include "platform/yuv_to_bgr.h"

#include <algorithm>
#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TALEMILL_YUV_AVX2 1
#endif

namespace talemill::platform {

namespace {

constexpr int kLuma = 19071;    // 1.164 * 64 * 256
constexpr int kRedV = 26149;    // 1.596 * 64 * 256
constexpr int kGreenU = 6406;   // 0.391 * 64 * 256
constexpr int kGreenV = 13320;  // 0.813 * 64 * 256
constexpr int kBlueU = 33062;   // 2.018 * 64 * 256
constexpr int Term(int sample, int c) { return (sample * c) >> 8; }
// The luma's zero taken off, half a step of the final shift put on.
constexpr int kLumaOffset = Term(16, kLuma) - 32;
constexpr int kRedOffset = Term(128, kRedV);
constexpr int kGreenOffset = Term(128, kGreenU) + Term(128, kGreenV);
constexpr int kBlueOffset = Term(128, kBlueU);

int16_t AddSaturated(int a, int b) { return static_cast<int16_t>(std::clamp(a + b, -32768, 32767)); }
uint8_t ToByte(int v) { return static_cast<uint8_t>(std::clamp(v >> 6, 0, 255)); }

// Pixels [from, width) of one row.
void PlainRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* out, int from, int width) {
  for (int x = from; x < width; ++x) {
    const int luma = Term(y[x], kLuma) - kLumaOffset;
    const int cu = u[x / 2], cv = v[x / 2];
    const int red = Term(cv, kRedV) - kRedOffset;
    const int green = Term(cu, kGreenU) + Term(cv, kGreenV) - kGreenOffset;
    const int blue = Term(cu, kBlueU) - kBlueOffset;
    uint8_t* p = out + 3 * x;
    p[0] = ToByte(AddSaturated(luma, blue));
    p[1] = ToByte(AddSaturated(luma, -green));
    p[2] = ToByte(AddSaturated(luma, red));
  }
}

#ifdef TALEMILL_YUV_AVX2
#define TALEMILL_AVX2 __attribute__((target("avx2")))

// Which byte of 16 pixels' blue, green and red goes to each of the 48 bytes written.
struct Interleave {
  std::array<std::array<int8_t, 64>, 9> masks{};  // [chunk * 3 + channel], every lane alike
  constexpr Interleave() {
    for (int chunk = 0; chunk < 3; ++chunk) {
      for (int channel = 0; channel < 3; ++channel) {
        for (int k = 0; k < 64; ++k) {
          const int at = chunk * 16 + k % 16;
          masks[static_cast<size_t>(chunk * 3 + channel)][static_cast<size_t>(k)] =
              static_cast<int8_t>(at % 3 == channel ? at / 3 : -128);
        }
      }
    }
  }
};
constexpr Interleave kInterleave;

TALEMILL_AVX2 inline __m256i Mask(int i) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kInterleave.masks[static_cast<size_t>(i)].data()));
}

// Blue, green and red of 32 pixels (lane 0 pixels 0-15, lane 1 pixels 16-31) as 96 bytes.
TALEMILL_AVX2 inline void Store(__m256i b, __m256i g, __m256i r, uint8_t* out) {
  __m256i chunk[3];
  for (int c = 0; c < 3; ++c) {
    chunk[c] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(b, Mask(c * 3)), _mm256_shuffle_epi8(g, Mask(c * 3 + 1))),
                               _mm256_shuffle_epi8(r, Mask(c * 3 + 2)));
  }
  auto* o = reinterpret_cast<__m256i*>(out);
  _mm256_storeu_si256(o, _mm256_permute2x128_si256(chunk[0], chunk[1], 0x20));
  _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(chunk[2], chunk[0], 0x30));
  _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(chunk[1], chunk[2], 0x31));
}

TALEMILL_AVX2 inline __m256i Term8(__m256i shiftedSamples, int c) {
  return _mm256_mulhi_epu16(shiftedSamples, _mm256_set1_epi16(static_cast<int16_t>(c)));
}

// The terms of 32 pixels' chroma from 16 samples of each plane, in the lanes' order of the
// luma below: `lo` pixels 0-7 and 16-23, `hi` pixels 8-15 and 24-31.
struct Chroma {
  __m256i red, green, blue;
};

TALEMILL_AVX2 inline void ChromaOf(const uint8_t* u, const uint8_t* v, Chroma& lo, Chroma& hi) {
  const __m256i cu = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u))), 8);
  const __m256i cv = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v))), 8);
  const __m256i red = _mm256_sub_epi16(Term8(cv, kRedV), _mm256_set1_epi16(kRedOffset));
  const __m256i green = _mm256_sub_epi16(_mm256_add_epi16(Term8(cu, kGreenU), Term8(cv, kGreenV)),
                                         _mm256_set1_epi16(kGreenOffset));
  const __m256i blue = _mm256_sub_epi16(Term8(cu, kBlueU), _mm256_set1_epi16(kBlueOffset));
  lo = {_mm256_unpacklo_epi16(red, red), _mm256_unpacklo_epi16(green, green), _mm256_unpacklo_epi16(blue, blue)};
  hi = {_mm256_unpackhi_epi16(red, red), _mm256_unpackhi_epi16(green, green), _mm256_unpackhi_epi16(blue, blue)};
}

// Bytes in pixel order from the two halves (packing undoes the unpacking's order).
TALEMILL_AVX2 inline __m256i Bytes(__m256i lo, __m256i hi) {
  return _mm256_packus_epi16(_mm256_srai_epi16(lo, 6), _mm256_srai_epi16(hi, 6));
}

// 32 pixels of one row.
TALEMILL_AVX2 inline void Pixels32(const uint8_t* y, const Chroma& lo, const Chroma& hi, uint8_t* out) {
  const __m256i y8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y));
  const __m256i zero = _mm256_setzero_si256(), offset = _mm256_set1_epi16(kLumaOffset);
  const __m256i l0 = _mm256_sub_epi16(Term8(_mm256_unpacklo_epi8(zero, y8), kLuma), offset);
  const __m256i l1 = _mm256_sub_epi16(Term8(_mm256_unpackhi_epi8(zero, y8), kLuma), offset);
  const __m256i b = Bytes(_mm256_adds_epi16(l0, lo.blue), _mm256_adds_epi16(l1, hi.blue));
  const __m256i g = Bytes(_mm256_subs_epi16(l0, lo.green), _mm256_subs_epi16(l1, hi.green));
  const __m256i r = Bytes(_mm256_adds_epi16(l0, lo.red), _mm256_adds_epi16(l1, hi.red));
  Store(b, g, r, out);
}

// Both rows that share a chroma row (`y1` null for a last, unpaired row), from pixel `x` on by
// 32 at a time; the pixels past the last whole 32 are left to the plain loop. Returns where it
// stopped.
TALEMILL_AVX2 int VectorRows(const uint8_t* y0, const uint8_t* y1, const uint8_t* u, const uint8_t* v, uint8_t* out0,
                             uint8_t* out1, int x, int width) {
  for (; x + 32 <= width; x += 32) {
    Chroma lo, hi;
    ChromaOf(u + x / 2, v + x / 2, lo, hi);
    Pixels32(y0 + x, lo, hi, out0 + 3 * x);
    if (y1) Pixels32(y1 + x, lo, hi, out1 + 3 * x);
  }
  return x;
}

// The same 64 pixels at a time with 512-bit vectors: four lanes of 16 pixels where the 256-bit
// loop has two, every step the same.
#define TALEMILL_AVX512 __attribute__((target("avx512f,avx512bw")))

TALEMILL_AVX512 inline __m512i Term16(__m512i shiftedSamples, int c) {
  return _mm512_mulhi_epu16(shiftedSamples, _mm512_set1_epi16(static_cast<int16_t>(c)));
}

struct Chroma512 {
  __m512i red, green, blue;
};

TALEMILL_AVX512 inline void ChromaOf(const uint8_t* u, const uint8_t* v, Chroma512& lo, Chroma512& hi) {
  const __m512i cu = _mm512_slli_epi16(_mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u))), 8);
  const __m512i cv = _mm512_slli_epi16(_mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v))), 8);
  const __m512i red = _mm512_sub_epi16(Term16(cv, kRedV), _mm512_set1_epi16(kRedOffset));
  const __m512i green = _mm512_sub_epi16(_mm512_add_epi16(Term16(cu, kGreenU), Term16(cv, kGreenV)),
                                         _mm512_set1_epi16(kGreenOffset));
  const __m512i blue = _mm512_sub_epi16(Term16(cu, kBlueU), _mm512_set1_epi16(kBlueOffset));
  lo = {_mm512_unpacklo_epi16(red, red), _mm512_unpacklo_epi16(green, green), _mm512_unpacklo_epi16(blue, blue)};
  hi = {_mm512_unpackhi_epi16(red, red), _mm512_unpackhi_epi16(green, green), _mm512_unpackhi_epi16(blue, blue)};
}

TALEMILL_AVX512 inline __m512i Bytes(__m512i lo, __m512i hi) {
  return _mm512_packus_epi16(_mm512_srai_epi16(lo, 6), _mm512_srai_epi16(hi, 6));
}

TALEMILL_AVX512 inline __m512i Mask512(int i) {
  return _mm512_loadu_si512(kInterleave.masks[static_cast<size_t>(i)].data());
}

TALEMILL_AVX512 inline __m512i Qwords(int a, int b, int c, int d, int e, int f, int g, int h) {
  return _mm512_set_epi64(h, g, f, e, d, c, b, a);
}

// Lane k of chunk c holds bytes [48 k + 16 c, +16) of the 192 written.
TALEMILL_AVX512 inline void Store(__m512i b, __m512i g, __m512i r, uint8_t* out) {
  __m512i chunk[3];
  for (int c = 0; c < 3; ++c) {
    chunk[c] = _mm512_or_si512(_mm512_or_si512(_mm512_shuffle_epi8(b, Mask512(c * 3)), _mm512_shuffle_epi8(g, Mask512(c * 3 + 1))),
                               _mm512_shuffle_epi8(r, Mask512(c * 3 + 2)));
  }
  // Each 64 bytes out: two lanes of one chunk and one of the next, then a lane of the third.
  const __m512i third = Qwords(0, 0, 0, 0, 0, 1, 0, 0);
  const __m512i out0 = _mm512_mask_permutexvar_epi64(
      _mm512_permutex2var_epi64(chunk[0], Qwords(0, 1, 8, 9, 0, 0, 2, 3), chunk[1]), 0x30, third, chunk[2]);
  const __m512i out1 = _mm512_mask_permutexvar_epi64(
      _mm512_permutex2var_epi64(chunk[1], Qwords(2, 3, 10, 11, 0, 0, 4, 5), chunk[2]), 0x30,
      Qwords(0, 0, 0, 0, 4, 5, 0, 0), chunk[0]);
  const __m512i out2 = _mm512_mask_permutexvar_epi64(
      _mm512_permutex2var_epi64(chunk[2], Qwords(4, 5, 14, 15, 0, 0, 6, 7), chunk[0]), 0x30,
      Qwords(0, 0, 0, 0, 6, 7, 0, 0), chunk[1]);
  _mm512_storeu_si512(out, out0);
  _mm512_storeu_si512(out + 64, out1);
  _mm512_storeu_si512(out + 128, out2);
}

TALEMILL_AVX512 inline void Pixels64(const uint8_t* y, const Chroma512& lo, const Chroma512& hi, uint8_t* out) {
  const __m512i y8 = _mm512_loadu_si512(y);
  const __m512i zero = _mm512_setzero_si512(), offset = _mm512_set1_epi16(kLumaOffset);
  const __m512i l0 = _mm512_sub_epi16(Term16(_mm512_unpacklo_epi8(zero, y8), kLuma), offset);
  const __m512i l1 = _mm512_sub_epi16(Term16(_mm512_unpackhi_epi8(zero, y8), kLuma), offset);
  const __m512i b = Bytes(_mm512_adds_epi16(l0, lo.blue), _mm512_adds_epi16(l1, hi.blue));
  const __m512i g = Bytes(_mm512_subs_epi16(l0, lo.green), _mm512_subs_epi16(l1, hi.green));
  const __m512i r = Bytes(_mm512_adds_epi16(l0, lo.red), _mm512_adds_epi16(l1, hi.red));
  Store(b, g, r, out);
}

TALEMILL_AVX512 int VectorRows512(const uint8_t* y0, const uint8_t* y1, const uint8_t* u, const uint8_t* v,
                                  uint8_t* out0, uint8_t* out1, int width) {
  int x = 0;
  for (; x + 64 <= width; x += 64) {
    Chroma512 lo, hi;
    ChromaOf(u + x / 2, v + x / 2, lo, hi);
    Pixels64(y0 + x, lo, hi, out0 + 3 * x);
    if (y1) Pixels64(y1 + x, lo, hi, out1 + 3 * x);
  }
  return x;
}

bool Has(YuvLoop loop) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  switch (loop) {
    case YuvLoop::kPlain: return true;
    case YuvLoop::kAvx2: return avx2;
    case YuvLoop::kAvx512: return avx2 && avx512;
  }
  return false;
}
#else
bool Has(YuvLoop loop) { return loop == YuvLoop::kPlain; }
#endif

void Convert(const YuvPicture& src, uint8_t* dst, ptrdiff_t dstStride, YuvLoop loop) {
  for (int row = 0; row < src.height; row += 2) {
    const uint8_t* y0 = src.planes[0] + row * src.strides[0];
    const uint8_t* y1 = row + 1 < src.height ? y0 + src.strides[0] : nullptr;
    const uint8_t* u = src.planes[1] + (row / 2) * src.strides[1];
    const uint8_t* v = src.planes[2] + (row / 2) * src.strides[2];
    uint8_t* out0 = dst + row * dstStride;
    uint8_t* out1 = out0 + dstStride;
    int from = 0;
#ifdef TALEMILL_YUV_AVX2
    if (loop == YuvLoop::kAvx512) from = VectorRows512(y0, y1, u, v, out0, out1, src.width);
    if (loop != YuvLoop::kPlain) from = VectorRows(y0, y1, u, v, out0, out1, from, src.width);
#endif
    PlainRow(y0, u, v, out0, from, src.width);
    if (y1) PlainRow(y1, u, v, out1, from, src.width);
  }
}

}  // namespace

bool YuvToBgrWith(YuvLoop loop, const YuvPicture& src, uint8_t* dst, ptrdiff_t dstStride) {
  if (!Has(loop)) return false;
  Convert(src, dst, dstStride, loop);
  return true;
}

bool YuvToBgr(const YuvPicture& src, uint8_t* dst, ptrdiff_t dstStride) {
  return YuvToBgrWith(YuvLoop::kAvx512, src, dst, dstStride) || YuvToBgrWith(YuvLoop::kAvx2, src, dst, dstStride);
}

}  // namespace talemill::platform
