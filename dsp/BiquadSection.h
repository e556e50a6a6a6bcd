// One second-order recursive filter section in single precision: the filter
// element of every band. Coefficients come from the cookbook formulas, computed
// in double precision and stored normalised; the history survives every
// recomputation and is only cleared by Clear, or by RecoverHistory once it
// holds an infinity or a NaN.
//
// Two builds: the bypassing one remembers the gain it was computed for and
// passes samples through, history frozen, while that gain is exactly 0 dB; the
// plain one always filters. Not thread-safe: the owner serialises all calls.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

enum BiquadType { LowPass = 0, HighPass, BandPassSkirt, BandPassPeak, Notch, AllPass, Peaking, LowShelf, HighShelf };

struct BiquadStoredGain {
  double gain = 0.0;  // dB, as last passed to ComputeCoefficients
};
struct BiquadNoStoredGain {};

template <bool kBypass>
struct BiquadSectionT : std::conditional_t<kBypass, BiquadStoredGain, BiquadNoStoredGain> {
  static constexpr bool kBypassing = kBypass;

  float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
  float y1 = 0.0f, y2 = 0.0f, x1 = 0.0f, x2 = 0.0f;

  // Zeroes coefficients and history; the stored gain stays.
  void Clear();

  // q is the bandwidth in octaves when bandwidthInOctaves is set, else the
  // quality factor. Leaves the history alone. Degenerate arguments (q 0, rate 0,
  // sin(w0) 0 with the octave form) give non-finite coefficients, stored as is.
  void ComputeCoefficients(int type, double frequency, double sampleRate, double q, double gainDb,
                           bool bandwidthInOctaves);

  float ProcessSample(float x) {
    if constexpr (kBypass) {
      if (this->gain == 0.0) return x;  // ordered compare: a NaN gain filters
    }
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    y = FlushTiny(y);
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

  // An infinity or NaN in the history would stay there for good, since every
  // later output depends on it: such a history starts again from zeros (the
  // coefficients stay). A finite history is left alone. Answers whether it
  // was cleared.
  bool RecoverHistory() {
    if (IsFinite(x1) && IsFinite(x2) && IsFinite(y1) && IsFinite(y2)) return false;
    x1 = x2 = y1 = y2 = 0.0f;
    return true;
  }

  static bool IsFinite(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
  }

  // Zero and subnormal results become +0.0 so decaying tails end in exact
  // silence; infinities and NaNs pass.
  static float FlushTiny(float y) {
    std::uint32_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    return (bits & 0x7f800000u) == 0 ? 0.0f : y;
  }
};

using BiquadSection = BiquadSectionT<true>;
using PlainBiquadSection = BiquadSectionT<false>;

extern template struct BiquadSectionT<true>;
extern template struct BiquadSectionT<false>;
