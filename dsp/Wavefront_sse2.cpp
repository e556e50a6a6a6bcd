// Wavefront kernels for the x86-64 baseline: 4 sections per SSE2 register.
#include <emmintrin.h>

#include "WavefrontKernel.h"

namespace {

struct Sse2 {
  using Vec = __m128;
  using Mask = __m128;  // all-ones lanes
  using LaneIndex = __m128;
  static constexpr int kWidth = 4;
  // Measured: the branch costs more than the three-instruction flush here.
  static constexpr bool kSpeculativeFlush = false;

  static WAVEFRONT_INLINE Vec Load(const float* p) { return _mm_load_ps(p); }
  static WAVEFRONT_INLINE void Store(float* p, Vec v) { _mm_store_ps(p, v); }
  static WAVEFRONT_INLINE Vec Mul(Vec a, Vec b) { return _mm_mul_ps(a, b); }
  static WAVEFRONT_INLINE Vec Add(Vec a, Vec b) { return _mm_add_ps(a, b); }
  static WAVEFRONT_INLINE Vec Sub(Vec a, Vec b) { return _mm_sub_ps(a, b); }
  static WAVEFRONT_INLINE Vec Broadcast(float f) { return _mm_set1_ps(f); }

  // {prev[3], cur[0], cur[1], cur[2]}
  static WAVEFRONT_INLINE Vec ShiftIn(Vec cur, Vec prev) {
    const Vec p3c0 = _mm_shuffle_ps(prev, cur, _MM_SHUFFLE(0, 0, 3, 3));
    return _mm_shuffle_ps(p3c0, cur, _MM_SHUFFLE(2, 1, 2, 0));
  }

  static WAVEFRONT_INLINE Vec Flush(Vec y) {
    const __m128i exponent = _mm_and_si128(_mm_castps_si128(y), _mm_set1_epi32(0x7f800000));
    return _mm_and_ps(y, _mm_castsi128_ps(_mm_cmpgt_epi32(exponent, _mm_setzero_si128())));
  }
  // All-ones in every lane where some output so far had a zero exponent.
  using Tiny = __m128i;
  static WAVEFRONT_INLINE Tiny NoTiny() { return _mm_setzero_si128(); }
  static WAVEFRONT_INLINE Tiny AddTiny(Tiny tiny, Vec y) {
    const __m128i exponent = _mm_and_si128(_mm_castps_si128(y), _mm_set1_epi32(0x7f800000));
    return _mm_or_si128(tiny, _mm_cmpeq_epi32(exponent, _mm_setzero_si128()));
  }
  static WAVEFRONT_INLINE bool AnyTiny(Tiny tiny) { return _mm_movemask_epi8(tiny) != 0; }

  // Lane i is set when bit i is.
  static WAVEFRONT_INLINE Mask MaskFromBits(unsigned bits) {
    const __m128i laneBit = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(bits)), laneBit), laneBit));
  }
  static WAVEFRONT_INLINE Vec Select(Mask m, Vec a, Vec b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }

  // SSE2 has no variable lane permute: mask the lane and fold the register.
  static WAVEFRONT_INLINE LaneIndex MakeLaneIndex(int lane) { return MaskFromBits(1u << lane); }
  static WAVEFRONT_INLINE void StoreLane(float* p, Vec v, LaneIndex lane) {
    Vec m = _mm_and_ps(v, lane);
    m = _mm_or_ps(m, _mm_movehl_ps(m, m));
    m = _mm_or_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1)));
    _mm_store_ss(p, m);
  }
};

}  // namespace

const WavefrontKernels kWavefrontSse2 = MakeWavefrontKernels<Sse2>(4);
