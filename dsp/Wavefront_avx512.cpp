// Wavefront kernels for AVX-512F: 16 sections per register. Built with
// -mavx512f only (no FMA contraction: the build forbids it globally).
#include <immintrin.h>

#include "WavefrontKernel.h"

namespace {

struct Avx512 {
  using Vec = __m512;
  using Mask = __mmask16;
  static constexpr int kWidth = 16;

  static WAVEFRONT_INLINE Vec Load(const float* p) { return _mm512_load_ps(p); }
  static WAVEFRONT_INLINE void Store(float* p, Vec v) { _mm512_store_ps(p, v); }
  static WAVEFRONT_INLINE Vec Loadu(const float* p) { return _mm512_loadu_ps(p); }
  static WAVEFRONT_INLINE void Storeu(float* p, Vec v) { _mm512_storeu_ps(p, v); }
  static WAVEFRONT_INLINE Vec Mul(Vec a, Vec b) { return _mm512_mul_ps(a, b); }
  static WAVEFRONT_INLINE Vec Add(Vec a, Vec b) { return _mm512_add_ps(a, b); }
  static WAVEFRONT_INLINE Vec Sub(Vec a, Vec b) { return _mm512_sub_ps(a, b); }
  static WAVEFRONT_INLINE Vec Broadcast(float f) { return _mm512_set1_ps(f); }

  // Two halves of doubles as one vector of floats (cvtpd2ps rounds like cvtsd2ss).
  static WAVEFRONT_INLINE Vec Narrow(__m512d lo, __m512d hi) {
    return _mm512_castpd_ps(_mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(_mm512_cvtpd_ps(lo))),
                                               _mm256_castps_pd(_mm512_cvtpd_ps(hi)), 1));
  }
  // Whether any lane so far held -0 or a magnitude below kTinyInput (+0 aside).
  using TinyInputs = __mmask16;
  static WAVEFRONT_INLINE TinyInputs NoTinyInputs() { return 0; }
  static WAVEFRONT_INLINE TinyInputs AddTinyInputs(TinyInputs seen, Vec v) {
    const __m512i bits = _mm512_castps_si512(v), magnitude = _mm512_and_si512(bits, _mm512_set1_epi32(0x7fffffff));
    const __mmask16 tiny = _mm512_mask_cmplt_epi32_mask(_mm512_test_epi32_mask(magnitude, magnitude), magnitude,
                                                        _mm512_set1_epi32(kTinyInputBits));
    return seen | tiny | _mm512_cmpeq_epi32_mask(bits, _mm512_set1_epi32(kNegativeZeroBits));
  }
  static WAVEFRONT_INLINE bool AnyTinyInputs(TinyInputs seen) { return seen != 0; }
  // Whether any lane so far held an infinity or a NaN (exponent all ones).
  using NonFinite = __mmask16;
  static WAVEFRONT_INLINE NonFinite NoNonFinite() { return 0; }
  static WAVEFRONT_INLINE NonFinite AddNonFinite(NonFinite seen, Vec v) {
    const __m512i exponent = ExponentMask();
    return seen | _mm512_cmpeq_epi32_mask(_mm512_and_si512(_mm512_castps_si512(v), exponent), exponent);
  }
  static WAVEFRONT_INLINE bool AnyNonFinite(NonFinite seen) { return seen != 0; }
  using DVec = __m512d;
  static WAVEFRONT_INLINE DVec WidenLow(Vec v) { return _mm512_cvtps_pd(_mm512_castps512_ps256(v)); }
  static WAVEFRONT_INLINE DVec WidenHigh(Vec v) {
    return _mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v), 1)));
  }
  // kWidth / 2 doubles rounded to float precision.
  static WAVEFRONT_INLINE DVec RoundedThroughFloat(const double* p) {
    return _mm512_cvtps_pd(_mm512_cvtpd_ps(_mm512_loadu_pd(p)));
  }
  static WAVEFRONT_INLINE DVec DBroadcast(double d) { return _mm512_set1_pd(d); }
  static WAVEFRONT_INLINE DVec DLoadu(const double* p) { return _mm512_loadu_pd(p); }
  static WAVEFRONT_INLINE DVec DMul(DVec a, DVec b) { return _mm512_mul_pd(a, b); }
  static WAVEFRONT_INLINE void DStore(double* p, DVec v) { _mm512_store_pd(p, v); }
  static WAVEFRONT_INLINE void DStoreu(double* p, DVec v) { _mm512_storeu_pd(p, v); }
  // maxpd keeps its second operand when the first is not larger, NaN included.
  static WAVEFRONT_INLINE DVec DMaxOfMagnitude(DVec v, DVec peak) {
    return _mm512_max_pd(_mm512_abs_pd(v), peak);
  }

  // {cur[1..15], prev[0]} in one lane-granular align.
  static WAVEFRONT_INLINE Vec ShiftIn(Vec cur, Vec prev) {
    return _mm512_castsi512_ps(_mm512_alignr_epi32(_mm512_castps_si512(prev), _mm512_castps_si512(cur), 1));
  }

  static WAVEFRONT_INLINE __m512i ExponentMask() { return _mm512_set1_epi32(0x7f800000); }
  static WAVEFRONT_INLINE Vec Flush(Vec y) {
    return _mm512_maskz_mov_ps(_mm512_test_epi32_mask(_mm512_castps_si512(y), ExponentMask()), y);
  }

  static WAVEFRONT_INLINE Mask MaskFromBits(unsigned bits) { return static_cast<Mask>(bits); }
  static WAVEFRONT_INLINE Vec Select(Mask m, Vec a, Vec b) { return _mm512_mask_mov_ps(b, m, a); }

  static WAVEFRONT_INLINE void StoreLowest(float* p, Vec v) { _mm_store_ss(p, _mm512_castps512_ps128(v)); }
  // A permute and a scalar store: cheaper than a one-lane masked store.
  using LaneIndex = __m512i;
  static WAVEFRONT_INLINE LaneIndex MakeLaneIndex(int lane) { return _mm512_set1_epi32(lane); }
  static WAVEFRONT_INLINE void StoreLane(float* p, Vec v, LaneIndex lane) {
    _mm_store_ss(p, _mm512_castps512_ps128(_mm512_permutexvar_ps(lane, v)));
  }
};

}  // namespace

const WavefrontKernels kWavefrontAvx512 = MakeWavefrontKernels<Avx512>();
