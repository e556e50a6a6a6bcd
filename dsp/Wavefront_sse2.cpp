// Wavefront kernels for the x86-64 baseline: 4 sections per SSE2 register.
#include <emmintrin.h>

#include "WavefrontKernel.h"

namespace {

struct Sse2 {
  using Vec = __m128;
  using Mask = __m128;  // all-ones lanes
  static constexpr int kWidth = 4;

  static WAVEFRONT_INLINE Vec Load(const float* p) { return _mm_load_ps(p); }
  static WAVEFRONT_INLINE void Store(float* p, Vec v) { _mm_store_ps(p, v); }
  static WAVEFRONT_INLINE Vec Loadu(const float* p) { return _mm_loadu_ps(p); }
  static WAVEFRONT_INLINE void Storeu(float* p, Vec v) { _mm_storeu_ps(p, v); }
  static WAVEFRONT_INLINE Vec Mul(Vec a, Vec b) { return _mm_mul_ps(a, b); }
  static WAVEFRONT_INLINE Vec Add(Vec a, Vec b) { return _mm_add_ps(a, b); }
  static WAVEFRONT_INLINE Vec Sub(Vec a, Vec b) { return _mm_sub_ps(a, b); }
  static WAVEFRONT_INLINE Vec Broadcast(float f) { return _mm_set1_ps(f); }

  // Two halves of doubles as one vector of floats (cvtpd2ps rounds like cvtsd2ss).
  static WAVEFRONT_INLINE Vec Narrow(__m128d lo, __m128d hi) {
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
  }
  // Whether any lane so far held -0 or a magnitude below kTinyInput (+0 aside).
  using TinyInputs = __m128i;
  static WAVEFRONT_INLINE TinyInputs NoTinyInputs() { return _mm_setzero_si128(); }
  static WAVEFRONT_INLINE TinyInputs AddTinyInputs(TinyInputs seen, Vec v) {
    const __m128i bits = _mm_castps_si128(v), magnitude = _mm_and_si128(bits, _mm_set1_epi32(0x7fffffff));
    const __m128i tiny = _mm_andnot_si128(_mm_cmpeq_epi32(magnitude, _mm_setzero_si128()),
                                          _mm_cmplt_epi32(magnitude, _mm_set1_epi32(kTinyInputBits)));
    const __m128i negativeZero = _mm_cmpeq_epi32(bits, _mm_set1_epi32(kNegativeZeroBits));
    return _mm_or_si128(seen, _mm_or_si128(tiny, negativeZero));
  }
  static WAVEFRONT_INLINE bool AnyTinyInputs(TinyInputs seen) { return _mm_movemask_epi8(seen) != 0; }
  // Whether any lane so far held an infinity or a NaN (exponent all ones),
  // tested on the bits so that no floating-point flag goes up.
  using NonFinite = __m128i;
  static WAVEFRONT_INLINE NonFinite NoNonFinite() { return _mm_setzero_si128(); }
  static WAVEFRONT_INLINE NonFinite AddNonFinite(NonFinite seen, Vec v) {
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    return _mm_or_si128(seen, _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent));
  }
  static WAVEFRONT_INLINE bool AnyNonFinite(NonFinite seen) { return _mm_movemask_epi8(seen) != 0; }
  using DVec = __m128d;
  static WAVEFRONT_INLINE DVec WidenLow(Vec v) { return _mm_cvtps_pd(v); }
  static WAVEFRONT_INLINE DVec WidenHigh(Vec v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); }
  // kWidth / 2 doubles rounded to float precision.
  static WAVEFRONT_INLINE DVec RoundedThroughFloat(const double* p) {
    return _mm_cvtps_pd(_mm_cvtpd_ps(_mm_loadu_pd(p)));
  }
  static WAVEFRONT_INLINE DVec DBroadcast(double d) { return _mm_set1_pd(d); }
  static WAVEFRONT_INLINE DVec DLoadu(const double* p) { return _mm_loadu_pd(p); }
  static WAVEFRONT_INLINE DVec DMul(DVec a, DVec b) { return _mm_mul_pd(a, b); }
  static WAVEFRONT_INLINE void DStore(double* p, DVec v) { _mm_store_pd(p, v); }
  static WAVEFRONT_INLINE void DStoreu(double* p, DVec v) { _mm_storeu_pd(p, v); }
  // maxpd keeps its second operand when the first is not larger, NaN included.
  static WAVEFRONT_INLINE DVec DMaxOfMagnitude(DVec v, DVec peak) {
    return _mm_max_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), peak);
  }

  // {cur[1], cur[2], cur[3], prev[0]}
  static WAVEFRONT_INLINE Vec ShiftIn(Vec cur, Vec prev) {
    const Vec c3p0 = _mm_shuffle_ps(cur, prev, _MM_SHUFFLE(0, 0, 3, 3));
    return _mm_shuffle_ps(cur, c3p0, _MM_SHUFFLE(2, 0, 2, 1));
  }

  static WAVEFRONT_INLINE Vec Flush(Vec y) {
    const __m128i exponent = _mm_and_si128(_mm_castps_si128(y), _mm_set1_epi32(0x7f800000));
    return _mm_and_ps(y, _mm_castsi128_ps(_mm_cmpgt_epi32(exponent, _mm_setzero_si128())));
  }

  // Lane i is set when bit i is.
  static WAVEFRONT_INLINE Mask MaskFromBits(unsigned bits) {
    const __m128i laneBit = _mm_setr_epi32(1, 2, 4, 8);
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(bits)), laneBit), laneBit));
  }
  static WAVEFRONT_INLINE Vec Select(Mask m, Vec a, Vec b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }

  static WAVEFRONT_INLINE void StoreLowest(float* p, Vec v) { _mm_store_ss(p, v); }
  // SSE2 has no variable lane permute: go through memory, off the FP ports.
  using LaneIndex = int;
  static WAVEFRONT_INLINE LaneIndex MakeLaneIndex(int lane) { return lane; }
  static WAVEFRONT_INLINE void StoreLane(float* p, Vec v, LaneIndex lane) {
    alignas(16) float lanes[kWidth];
    _mm_store_ps(lanes, v);
    *p = lanes[lane];
  }
};

}  // namespace

const WavefrontKernels kWavefrontSse2 = MakeWavefrontKernels<Sse2>();
