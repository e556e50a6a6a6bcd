#include "BiquadSection.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

struct RawCoefficients {
  double b0, b1, b2, a0, a1, a2;
};

// The cookbook table, each expression in exactly the grouping that fixes its
// rounding. A and t only exist for the gain-dependent types 6 to 8.
RawCoefficients CookbookCoefficients(int type, double s, double c, double alpha, double q, double gain) {
  if (type < Peaking) {
    const double a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
    switch (type) {
      case LowPass: return {(1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, a0, a1, a2};
      case HighPass: return {(1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, a0, a1, a2};
      case BandPassSkirt: return {s / 2.0, 0.0, -s / 2.0, a0, a1, a2};
      case BandPassPeak: return {alpha, 0.0, -alpha, a0, a1, a2};
      case Notch: return {1.0, -2.0 * c, 1.0, a0, a1, a2};
      default: return {1.0 - alpha, -2.0 * c, 1.0 + alpha, a0, a1, a2};  // AllPass
    }
  }
  const double A = std::pow(10.0, gain / 40.0);
  const double t = std::sqrt(A) / q;  // shelves use q itself, even in octave mode
  switch (type) {
    case Peaking:
      return {1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A};
    case LowShelf:
      return {A * (((A + 1) - (A - 1) * c) + t * s), (2.0 * A) * ((A - 1) - (A + 1) * c),
              A * (((A + 1) - (A - 1) * c) - t * s), ((A + 1) + (A - 1) * c) + t * s,
              -2.0 * ((A - 1) + (A + 1) * c), ((A + 1) + (A - 1) * c) - t * s};
    default:  // HighShelf
      return {A * (((A + 1) + (A - 1) * c) + t * s), (-2.0 * A) * ((A - 1) + (A + 1) * c),
              A * (((A + 1) + (A - 1) * c) - t * s), ((A + 1) - (A - 1) * c) + t * s,
              2.0 * ((A - 1) - (A + 1) * c), ((A + 1) - (A - 1) * c) - t * s};
  }
}

double RoundToFloat(double v) { return static_cast<double>(static_cast<float>(v)); }

}  // namespace

template <bool kBypass>
void BiquadSectionT<kBypass>::Clear() {
  b0 = b1 = b2 = a1 = a2 = 0.0f;
  y1 = y2 = x1 = x2 = 0.0f;
}

template <bool kBypass>
void BiquadSectionT<kBypass>::ComputeCoefficients(int type, double frequency, double sampleRate, double q,
                                                  double gainDb, bool bandwidthInOctaves) {
  if constexpr (kBypass) this->gain = gainDb;
  const double w0 = ((2.0 * kPi) * frequency) / sampleRate;
  const double s = std::sin(w0), c = std::cos(w0);
  const double alpha =
      bandwidthInOctaves ? s * std::sinh((((std::log(2.0) / 2.0) * q) * w0) / s) : s / (2.0 * q);
  RawCoefficients r = CookbookCoefficients(type, s, c, alpha, q, gainDb);
  if (type >= Peaking) {
    r = {RoundToFloat(r.b0), RoundToFloat(r.b1), RoundToFloat(r.b2),
         RoundToFloat(r.a0), RoundToFloat(r.a1), RoundToFloat(r.a2)};
  }
  b0 = static_cast<float>(r.b0 / r.a0);
  b1 = static_cast<float>(r.b1 / r.a0);
  b2 = static_cast<float>(r.b2 / r.a0);
  a1 = static_cast<float>(r.a1 / r.a0);
  a2 = static_cast<float>(r.a2 / r.a0);
  // A band at or beside half the sample rate can overflow sinh or the
  // rounding to float. NaN coefficients would poison the history for good,
  // so such a section passes its input through instead.
  if (!(std::isfinite(b0) && std::isfinite(b1) && std::isfinite(b2) && std::isfinite(a1) &&
        std::isfinite(a2))) {
    b0 = 1.0f;
    b1 = b2 = a1 = a2 = 0.0f;
  }
}

template struct BiquadSectionT<true>;
template struct BiquadSectionT<false>;
