// Wavefront kernels for AVX2: 8 sections per register. Built with -mavx2 only:
// never with FMA, whose fused results would differ from the scalar section.
#include <immintrin.h>

#include "WavefrontKernel.h"

namespace {

struct Avx2 {
  using Vec = __m256;
  using Mask = __m256;  // all-ones lanes
  static constexpr int kWidth = 8;

  static WAVEFRONT_INLINE Vec Load(const float* p) { return _mm256_load_ps(p); }
  static WAVEFRONT_INLINE void Store(float* p, Vec v) { _mm256_store_ps(p, v); }
  static WAVEFRONT_INLINE Vec Loadu(const float* p) { return _mm256_loadu_ps(p); }
  static WAVEFRONT_INLINE void Storeu(float* p, Vec v) { _mm256_storeu_ps(p, v); }
  static WAVEFRONT_INLINE Vec Mul(Vec a, Vec b) { return _mm256_mul_ps(a, b); }
  static WAVEFRONT_INLINE Vec Add(Vec a, Vec b) { return _mm256_add_ps(a, b); }
  static WAVEFRONT_INLINE Vec Sub(Vec a, Vec b) { return _mm256_sub_ps(a, b); }
  static WAVEFRONT_INLINE Vec Broadcast(float f) { return _mm256_set1_ps(f); }

  // Two halves of doubles as one vector of floats (cvtpd2ps rounds like cvtsd2ss).
  static WAVEFRONT_INLINE Vec Narrow(__m256d lo, __m256d hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(lo)), _mm256_cvtpd_ps(hi), 1);
  }
  // Whether any lane so far held -0 or a magnitude below kTinyInput (+0 aside).
  using TinyInputs = __m256i;
  static WAVEFRONT_INLINE TinyInputs NoTinyInputs() { return _mm256_setzero_si256(); }
  static WAVEFRONT_INLINE TinyInputs AddTinyInputs(TinyInputs seen, Vec v) {
    const __m256i bits = _mm256_castps_si256(v), magnitude = _mm256_and_si256(bits, _mm256_set1_epi32(0x7fffffff));
    const __m256i tiny = _mm256_andnot_si256(_mm256_cmpeq_epi32(magnitude, _mm256_setzero_si256()),
                                             _mm256_cmpgt_epi32(_mm256_set1_epi32(kTinyInputBits), magnitude));
    const __m256i negativeZero = _mm256_cmpeq_epi32(bits, _mm256_set1_epi32(kNegativeZeroBits));
    return _mm256_or_si256(seen, _mm256_or_si256(tiny, negativeZero));
  }
  static WAVEFRONT_INLINE bool AnyTinyInputs(TinyInputs seen) { return !_mm256_testz_si256(seen, seen); }
  // Whether any lane so far held an infinity or a NaN (exponent all ones).
  using NonFinite = __m256i;
  static WAVEFRONT_INLINE NonFinite NoNonFinite() { return _mm256_setzero_si256(); }
  static WAVEFRONT_INLINE NonFinite AddNonFinite(NonFinite seen, Vec v) {
    const __m256i exponent = _mm256_set1_epi32(0x7f800000);
    return _mm256_or_si256(seen,
                           _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_castps_si256(v), exponent), exponent));
  }
  static WAVEFRONT_INLINE bool AnyNonFinite(NonFinite seen) { return !_mm256_testz_si256(seen, seen); }
  using DVec = __m256d;
  static WAVEFRONT_INLINE DVec WidenLow(Vec v) { return _mm256_cvtps_pd(_mm256_castps256_ps128(v)); }
  static WAVEFRONT_INLINE DVec WidenHigh(Vec v) { return _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1)); }
  // kWidth / 2 doubles rounded to float precision.
  static WAVEFRONT_INLINE DVec RoundedThroughFloat(const double* p) {
    return _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_loadu_pd(p)));
  }
  static WAVEFRONT_INLINE DVec DBroadcast(double d) { return _mm256_set1_pd(d); }
  static WAVEFRONT_INLINE DVec DLoadu(const double* p) { return _mm256_loadu_pd(p); }
  static WAVEFRONT_INLINE DVec DMul(DVec a, DVec b) { return _mm256_mul_pd(a, b); }
  static WAVEFRONT_INLINE void DStore(double* p, DVec v) { _mm256_store_pd(p, v); }
  static WAVEFRONT_INLINE void DStoreu(double* p, DVec v) { _mm256_storeu_pd(p, v); }
  // maxpd keeps its second operand when the first is not larger, NaN included.
  static WAVEFRONT_INLINE DVec DMaxOfMagnitude(DVec v, DVec peak) {
    return _mm256_max_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), v), peak);
  }

  // {cur[1..7], prev[0]}: bring prev's lower half above cur's upper half, then
  // shift each 128-bit half by one lane across the pair.
  static WAVEFRONT_INLINE Vec ShiftIn(Vec cur, Vec prev) {
    const __m256 carry = _mm256_permute2f128_ps(cur, prev, 0x21);  // {cur.hi, prev.lo}
    return _mm256_castsi256_ps(_mm256_alignr_epi8(_mm256_castps_si256(carry), _mm256_castps_si256(cur), 4));
  }

  static WAVEFRONT_INLINE __m256i Exponent(Vec y) {
    return _mm256_and_si256(_mm256_castps_si256(y), _mm256_set1_epi32(0x7f800000));
  }
  static WAVEFRONT_INLINE Vec Flush(Vec y) {
    return _mm256_and_ps(y, _mm256_castsi256_ps(_mm256_cmpgt_epi32(Exponent(y), _mm256_setzero_si256())));
  }
  static WAVEFRONT_INLINE Mask MaskFromBits(unsigned bits) {
    const __m256i laneBit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i set = _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), laneBit);
    return _mm256_castsi256_ps(_mm256_cmpeq_epi32(set, laneBit));
  }
  static WAVEFRONT_INLINE Vec Select(Mask m, Vec a, Vec b) { return _mm256_blendv_ps(b, a, m); }

  static WAVEFRONT_INLINE void StoreLowest(float* p, Vec v) { _mm_store_ss(p, _mm256_castps256_ps128(v)); }
  using LaneIndex = __m256i;
  static WAVEFRONT_INLINE LaneIndex MakeLaneIndex(int lane) { return _mm256_set1_epi32(lane); }
  static WAVEFRONT_INLINE void StoreLane(float* p, Vec v, LaneIndex lane) {
    _mm_store_ss(p, _mm256_castps256_ps128(_mm256_permutevar8x32_ps(v, lane)));
  }
};

}  // namespace

const WavefrontKernels kWavefrontAvx2 = MakeWavefrontKernels<Avx2>();
