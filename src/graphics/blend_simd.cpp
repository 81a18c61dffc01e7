// Vector forms of two hot loops; each gives the same bytes as the multiply table, computing
// floor(x / 255) on 16-bit lanes as (x + 1 + (x >> 8)) >> 8.
// - The cross-fade: every other byte of a run becomes mul(n, a) + mul(o, 255 - a). Pairs of
//   bytes are taken as 16-bit lanes, so the chosen byte is the low or high half of a lane.
// - Alpha sprites: blocks of 8 pixels that are wholly opaque are copied, wholly clear ones
//   skipped, and the rest blended with the mask's blue byte spread over the three channels;
//   with AVX2, blocks of 32 are tested first, since masks are mostly long runs, and a block of
//   32 that mixes kinds is blended whole in three full registers.
#include <cstdint>
#include <cstring>

#include "graphics/blend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace talemill {

namespace {

void FadeScalar(const uint8_t* n, const uint8_t* o, uint8_t* d, int from, int count, int parity, unsigned level) {
  for (int i = from + ((from & 1) != parity ? 1 : 0); i < count; i += 2) {
    d[i] = static_cast<uint8_t>(Mul(n[i], level) + Mul(o[i], 255 - level));
  }
}

#if defined(__x86_64__)
int FadeSse2(const uint8_t* n, const uint8_t* o, uint8_t* d, int count, int parity, unsigned level) {
  const __m128i na = _mm_set1_epi16(static_cast<short>(level)), oa = _mm_set1_epi16(static_cast<short>(255 - level));
  const __m128i one = _mm_set1_epi16(1), low = _mm_set1_epi16(0xFF);
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i vn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n + i));
    const __m128i vo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + i));
    const __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i nn = parity ? _mm_srli_epi16(vn, 8) : _mm_and_si128(vn, low);
    const __m128i oo = parity ? _mm_srli_epi16(vo, 8) : _mm_and_si128(vo, low);
    __m128i a = _mm_mullo_epi16(nn, na), b = _mm_mullo_epi16(oo, oa);
    a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, one), _mm_srli_epi16(a, 8)), 8);
    b = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(b, one), _mm_srli_epi16(b, 8)), 8);
    const __m128i v = _mm_add_epi16(a, b);
    const __m128i out = parity ? _mm_or_si128(_mm_and_si128(vd, low), _mm_slli_epi16(v, 8))
                               : _mm_or_si128(_mm_andnot_si128(low, vd), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  return i;
}

__attribute__((target("avx2"))) int FadeAvx2(const uint8_t* n, const uint8_t* o, uint8_t* d, int count, int parity,
                                             unsigned level) {
  const __m256i na = _mm256_set1_epi16(static_cast<short>(level));
  const __m256i oa = _mm256_set1_epi16(static_cast<short>(255 - level));
  const __m256i one = _mm256_set1_epi16(1), low = _mm256_set1_epi16(0xFF);
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i vn = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n + i));
    const __m256i vo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + i));
    const __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i nn = parity ? _mm256_srli_epi16(vn, 8) : _mm256_and_si256(vn, low);
    const __m256i oo = parity ? _mm256_srli_epi16(vo, 8) : _mm256_and_si256(vo, low);
    __m256i a = _mm256_mullo_epi16(nn, na), b = _mm256_mullo_epi16(oo, oa);
    a = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(a, one), _mm256_srli_epi16(a, 8)), 8);
    b = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(b, one), _mm256_srli_epi16(b, 8)), 8);
    const __m256i v = _mm256_add_epi16(a, b);
    const __m256i out = parity ? _mm256_or_si256(_mm256_and_si256(vd, low), _mm256_slli_epi16(v, 8))
                               : _mm256_or_si256(_mm256_andnot_si256(low, vd), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out);
  }
  return i;
}

// floor(a * b / 255) on 16-bit lanes.
__attribute__((target("ssse3"))) inline __m128i Mul255(__m128i a, __m128i b) {
  const __m128i x = _mm_mullo_epi16(a, b);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// mul(s, 255 - w) + mul(d, w) for 16 bytes.
__attribute__((target("ssse3"))) inline __m128i BlendMasked(__m128i s, __m128i d, __m128i w) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i wl = _mm_unpacklo_epi8(w, zero), wh = _mm_unpackhi_epi8(w, zero);
  const __m128i lo = _mm_add_epi16(Mul255(_mm_unpacklo_epi8(s, zero), _mm_sub_epi16(full, wl)),
                                   Mul255(_mm_unpacklo_epi8(d, zero), wl));
  const __m128i hi = _mm_add_epi16(Mul255(_mm_unpackhi_epi8(s, zero), _mm_sub_epi16(full, wh)),
                                   Mul255(_mm_unpackhi_epi8(d, zero), wh));
  return _mm_packus_epi16(lo, hi);
}

constexpr int kPrefetchAhead = 512;

// One block of 8 pixels (24 bytes) at `d`, `s` and `m`.
__attribute__((target("ssse3"))) inline void AlphaBlock8(uint8_t* d, const uint8_t* s, const uint8_t* m) {
  // Spreads the blue byte of each mask pixel over its three bytes: bytes 0-15 of a block
  // from mask bytes 0-15, bytes 16-23 from mask bytes 8-23.
  const __m128i spreadLow = _mm_setr_epi8(0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15);
  const __m128i spreadHigh = _mm_setr_epi8(7, 7, 10, 10, 10, 13, 13, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  uint64_t a, b, c;
  std::memcpy(&a, m, 8);
  std::memcpy(&b, m + 8, 8);
  std::memcpy(&c, m + 16, 8);
  if ((a & b & c) == ~0ull) return;  // all clear
  if ((a | b | c) == 0) {
    std::memcpy(d, s, 24);
    return;
  }
  const __m128i w0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)), spreadLow);
  const __m128i w1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 8)), spreadHigh);
  const __m128i out0 = BlendMasked(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(d)), w0);
  const __m128i out1 = BlendMasked(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 16)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + 16)), w1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out0);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), out1);
}

__attribute__((target("ssse3"))) int AlphaBlocksSsse3(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint8_t* m = mask + i * 3;
    // The row is read forwards; asking early for the lines ahead hides their latency.
    _mm_prefetch(reinterpret_cast<const char*>(m + kPrefetchAhead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(s + i * 3 + kPrefetchAhead), _MM_HINT_T0);
    AlphaBlock8(d + i * 3, s + i * 3, m);
  }
  return i;
}

// floor(a * b / 255) on 16 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i Mul255x16(__m256i a, __m256i b) {
  const __m256i x = _mm256_mullo_epi16(a, b);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// AlphaBlock8 with the bytes widened to 16-bit lanes of whole 256-bit registers: the first 16
// bytes of the block in one register, the last 8 in the low half of another.
__attribute__((target("avx2"))) inline void AlphaBlock8Avx2(uint8_t* d, const uint8_t* s, const uint8_t* m) {
  const __m128i spreadLow = _mm_setr_epi8(0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15);
  const __m128i spreadHigh = _mm_setr_epi8(7, 7, 10, 10, 10, 13, 13, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  uint64_t a, b, c;
  std::memcpy(&a, m, 8);
  std::memcpy(&b, m + 8, 8);
  std::memcpy(&c, m + 16, 8);
  if ((a & b & c) == ~0ull) return;  // all clear
  if ((a | b | c) == 0) {
    std::memcpy(d, s, 24);
    return;
  }
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i w0 = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)), spreadLow));
  const __m256i w1 = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 8)), spreadHigh));
  const __m256i s0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  const __m256i d0 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
  const __m256i s1 = _mm256_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 16)));
  const __m256i d1 = _mm256_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + 16)));
  const __m256i o0 = _mm256_add_epi16(Mul255x16(s0, _mm256_sub_epi16(full, w0)), Mul255x16(d0, w0));
  const __m256i o1 = _mm256_add_epi16(Mul255x16(s1, _mm256_sub_epi16(full, w1)), Mul255x16(d1, w1));
  // Back to bytes: packus works within 128-bit halves, so each result's halves are packed together.
  const __m128i out0 = _mm_packus_epi16(_mm256_castsi256_si128(o0), _mm256_extracti128_si256(o0, 1));
  const __m128i out1 = _mm_packus_epi16(_mm256_castsi256_si128(o1), _mm256_castsi256_si128(o1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out0);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), out1);
}

// floor(x / 255) on 16 16-bit lanes holding products of two bytes: x * 0x8081 >> 23 is exact
// for every x up to 255 * 255 (the unit tests check it against the table).
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// 32 bytes at `d` become mul(s, 255 - w) + mul(d, w), w the spread mask bytes.
__attribute__((target("avx2"))) inline void Blend32Avx2(uint8_t* d, const uint8_t* s, __m256i w) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  const __m256i wl = _mm256_unpacklo_epi8(w, zero), wh = _mm256_unpackhi_epi8(w, zero);
  const __m256i lo = _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), _mm256_sub_epi16(full, wl))),
                                      Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), wl)));
  const __m256i hi = _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), _mm256_sub_epi16(full, wh))),
                                      Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), wh)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(lo, hi));  // packs within halves, as unpack split
}

// The mask's blue bytes of the 16 colour bytes that begin at byte `start` of a block, spread
// over each pixel's three bytes; `m` points at the first pixel those bytes touch.
__attribute__((target("avx2"))) inline __m128i SpreadMask(const uint8_t* m, int phase) {
  // phase = start % 3: the block's byte `start` is byte `phase` of its pixel.
  static const int8_t kSpread[3][16] = {{0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15},
                                        {0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15},
                                        {0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15}};
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSpread[phase])));
}

__attribute__((target("avx2"))) inline __m256i Halves(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// A block of 32 pixels (96 bytes) blended whole, 32 bytes at a time. Clear and opaque pixels
// come out as the table gives them (d and s), so a block that mixes them needs no sorting.
// The 16 bytes that begin at byte 16h of the block start inside the pixel at byte
// 16h - 16h % 3, so their mask bytes lie within the 16 bytes from there.
__attribute__((target("avx2"))) inline void AlphaBlock32Avx2(uint8_t* d, const uint8_t* s, const uint8_t* m) {
  Blend32Avx2(d, s, Halves(SpreadMask(m, 0), SpreadMask(m + 15, 1)));
  Blend32Avx2(d + 32, s + 32, Halves(SpreadMask(m + 30, 2), SpreadMask(m + 48, 0)));
  Blend32Avx2(d + 64, s + 64, Halves(SpreadMask(m + 63, 1), SpreadMask(m + 78, 2)));
}

// Blocks of 32 pixels (96 bytes) that are wholly clear or wholly opaque, the most of a mask, are
// passed over or copied in one step; any other is blended whole.
__attribute__((target("avx2"))) int AlphaBlocksAvx2(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n) {
  const __m256i ones = _mm256_set1_epi8(-1);
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const uint8_t* m = mask + i * 3;
    _mm_prefetch(reinterpret_cast<const char*>(m + kPrefetchAhead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(m + kPrefetchAhead + 64), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(s + i * 3 + kPrefetchAhead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(s + i * 3 + kPrefetchAhead + 64), _MM_HINT_T0);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + 64));
    if (_mm256_testc_si256(_mm256_and_si256(_mm256_and_si256(a, b), c), ones)) continue;  // all clear
    uint8_t* dp = d + i * 3;
    const uint8_t* sp = s + i * 3;
    const __m256i any = _mm256_or_si256(_mm256_or_si256(a, b), c);
    if (_mm256_testz_si256(any, any)) {
      std::memcpy(dp, sp, 96);
      continue;
    }
    AlphaBlock32Avx2(dp, sp, m);
  }
  for (; i + 8 <= n; i += 8) AlphaBlock8Avx2(d + i * 3, s + i * 3, mask + i * 3);
  // The compiler leaves the upper halves of the registers in use here; code in the older SSE
  // encoding that runs next (ours or a library's) would then wait on them at every instruction.
  _mm256_zeroupper();
  return i;
}
#endif

}  // namespace

int AlphaBlocks(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n) {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return AlphaBlocksAvx2(d, s, mask, n);
  if (__builtin_cpu_supports("ssse3")) return AlphaBlocksSsse3(d, s, mask, n);
#endif
  (void)d, (void)s, (void)mask, (void)n;
  return 0;
}

void FadeAlternateBytes(const uint8_t* n, const uint8_t* o, uint8_t* d, int count, int parity, unsigned level) {
  int done = 0;
#if defined(__x86_64__)
  done = __builtin_cpu_supports("avx2") ? FadeAvx2(n, o, d, count, parity, level)
                                        : FadeSse2(n, o, d, count, parity, level);
#endif
  FadeScalar(n, o, d, done, count, parity, level);
}

}  // namespace talemill
