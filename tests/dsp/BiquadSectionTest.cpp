#include "BiquadSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

std::uint32_t Bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Equal to `expected` when both are written to seven significant digits.
::testing::AssertionResult SevenDigits(double expected, float actual) {
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 6);
  if (std::fabs(actual - expected) <= 0.5 * unit) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected << " to seven digits";
}

template <class S>
S Peak(double frequency, double gain, double octaves = 1.0, double rate = 44100.0) {
  S s;
  s.Clear();
  s.ComputeCoefficients(Peaking, frequency, rate, octaves, gain, true);
  return s;
}

// An active section (non-zero gain, so the bypassing build filters) with every
// coefficient and the history zero, for tests that set coefficients by hand.
template <class S>
S Blank() {
  S s = Peak<S>(1000.0, 6.0);
  s.Clear();
  return s;
}

template <class S>
double MagnitudeDb(const S& s, double frequency, double rate) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * frequency / rate);
  const std::complex<double> num = double(s.b0) + (double(s.b1) + double(s.b2) * z1) * z1;
  const std::complex<double> den = 1.0 + (double(s.a1) + double(s.a2) * z1) * z1;
  return 20.0 * std::log10(std::abs(num / den));
}

template <class S>
class BothBuilds : public ::testing::Test {};
using Builds = ::testing::Types<BiquadSection, PlainBiquadSection>;
TYPED_TEST_SUITE(BothBuilds, Builds);

TYPED_TEST(BothBuilds, PeakingMatchesWorkedExample) {
  const TypeParam boost = Peak<TypeParam>(1000.0, 6.0);
  EXPECT_TRUE(SevenDigits(1.034275, boost.b0));
  EXPECT_TRUE(SevenDigits(-1.911557, boost.b1));
  EXPECT_TRUE(SevenDigits(0.8968499, boost.b2));
  EXPECT_TRUE(SevenDigits(-1.911557, boost.a1));
  EXPECT_TRUE(SevenDigits(0.9311244, boost.a2));

  const TypeParam flat = Peak<TypeParam>(1000.0, 0.0);
  EXPECT_EQ(flat.b0, 1.0f);
  EXPECT_TRUE(SevenDigits(-1.884780, flat.b1));
  EXPECT_EQ(flat.a1, flat.b1);
  EXPECT_TRUE(SevenDigits(0.9040735, flat.b2));
  EXPECT_EQ(flat.a2, flat.b2);
}

TYPED_TEST(BothBuilds, PeakingGivesItsGainAtTheCentreAndUnityFarAway) {
  for (double gain : {-12.0, -3.0, 6.0, 12.0}) {
    const TypeParam s = Peak<TypeParam>(1000.0, gain, 1.0, 48000.0);
    EXPECT_NEAR(MagnitudeDb(s, 1000.0, 48000.0), gain, 1e-3) << gain;
    EXPECT_NEAR(MagnitudeDb(s, 10.0, 48000.0), 0.0, 0.01) << gain;
    // Boost and cut are mirror images.
    const TypeParam mirror = Peak<TypeParam>(1000.0, -gain, 1.0, 48000.0);
    for (double f : {250.0, 700.0, 1500.0, 4000.0})
      EXPECT_NEAR(MagnitudeDb(s, f, 48000.0), -MagnitudeDb(mirror, f, 48000.0), 1e-3) << gain << " " << f;
  }
}

// Exercises the other eight types against textbook facts, so every row of the
// coefficient table is evaluated at least once.
TYPED_TEST(BothBuilds, OtherTypesHaveTheirTextbookResponses) {
  const double rate = 48000.0, fc = 1000.0;
  struct Case {
    int type;
    double q, gain, probe, expectedDb;
  } cases[] = {
      {LowPass, M_SQRT1_2, 1.0, fc, -3.0103},     {LowPass, M_SQRT1_2, 1.0, 20.0, 0.0},
      {HighPass, M_SQRT1_2, 1.0, fc, -3.0103},    {HighPass, M_SQRT1_2, 1.0, 20000.0, 0.0},
      {BandPassSkirt, 2.0, 1.0, fc, 20 * std::log10(2.0)},
      {BandPassPeak, 2.0, 1.0, fc, 0.0},          {Notch, 2.0, 1.0, 100.0, 0.0},
      {AllPass, 2.0, 1.0, 300.0, 0.0},            {AllPass, 2.0, 1.0, 9000.0, 0.0},
      {LowShelf, M_SQRT1_2, 6.0, 10.0, 6.0},      {LowShelf, M_SQRT1_2, 6.0, fc, 3.0},
      {HighShelf, M_SQRT1_2, -6.0, 20000.0, -6.0}, {HighShelf, M_SQRT1_2, -6.0, fc, -3.0},
  };
  for (const Case& c : cases) {
    TypeParam s;
    s.Clear();
    s.ComputeCoefficients(c.type, fc, rate, c.q, c.gain, false);
    EXPECT_NEAR(MagnitudeDb(s, c.probe, rate), c.expectedDb, 0.02) << "type " << c.type << " at " << c.probe;
  }
  TypeParam notch;
  notch.Clear();
  notch.ComputeCoefficients(Notch, fc, rate, 2.0, 1.0, false);
  EXPECT_LT(MagnitudeDb(notch, fc, rate), -60.0);
}

TYPED_TEST(BothBuilds, ImpulseResponseFollowsTheRecursion) {
  TypeParam s = Peak<TypeParam>(1000.0, 6.0);
  const float y0 = s.ProcessSample(1.0f);
  const float y1 = s.ProcessSample(0.0f);
  const float y2 = s.ProcessSample(0.0f);
  EXPECT_EQ(y0, s.b0);
  EXPECT_EQ(y1, s.b1 - s.a1 * s.b0);
  EXPECT_EQ(y2, s.b2 - s.a1 * y1 - s.a2 * y0);
}

TYPED_TEST(BothBuilds, RecomputingKeepsTheHistory) {
  TypeParam s = Peak<TypeParam>(500.0, 6.0);
  for (float x : {0.5f, -0.25f, 0.125f}) s.ProcessSample(x);
  const TypeParam before = s;
  s.ComputeCoefficients(Peaking, 2000.0, 44100.0, 0.5, -9.0, true);
  EXPECT_EQ(s.x1, before.x1);
  EXPECT_EQ(s.x2, before.x2);
  EXPECT_EQ(s.y1, before.y1);
  EXPECT_EQ(s.y2, before.y2);
  EXPECT_NE(s.b0, before.b0);
  const float expected = s.b0 * 0.75f + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
  EXPECT_EQ(s.ProcessSample(0.75f), expected);
}

TYPED_TEST(BothBuilds, ZeroAndSubnormalOutputsBecomePositiveZero) {
  TypeParam s = Blank<TypeParam>();
  s.b0 = 1e-30f;  // 1e-30 * 1e-10 lands in the subnormal range
  EXPECT_EQ(Bits(s.ProcessSample(1e-10f)), 0u);
  EXPECT_EQ(Bits(s.y1), 0u);

  // Every term -0: the unflushed sum would be -0.
  s.Clear();
  s.b0 = 1.0f;
  s.b1 = s.b2 = -1.0f;
  s.a1 = s.a2 = 1.0f;
  EXPECT_EQ(Bits(s.ProcessSample(-0.0f)), 0u);

  // Normal values, infinities and NaNs are untouched.
  s.Clear();
  s.b0 = 1.0f;
  for (float x : {std::numeric_limits<float>::min(), -1.5f, std::numeric_limits<float>::infinity()})
    EXPECT_EQ(Bits(s.ProcessSample(x)), Bits(x));
  EXPECT_TRUE(std::isnan(s.ProcessSample(std::numeric_limits<float>::quiet_NaN())));
}

// Each product is rounded before it is added: e*e and -e*e are both exactly
// 1 + 2^-22 + 2^-46, so they cancel to 0 only when both lose their 2^-46 term;
// fusing either pair leaves +-2^-46.
TYPED_TEST(BothBuilds, NoFusedMultiplyAdd) {
  TypeParam s = Blank<TypeParam>();
  const float e = 1.0f + std::ldexp(1.0f, -23);
  s.b0 = e;
  s.b1 = -e;
  s.x1 = e;
  volatile float x = e;
  EXPECT_EQ(Bits(s.ProcessSample(x)), 0u);
}

TEST(BypassingBuild, ZeroGainPassesThroughWithFrozenHistory) {
  BiquadSection s = Peak<BiquadSection>(1000.0, 6.0);
  s.ProcessSample(0.5f);
  s.ProcessSample(-0.25f);
  s.ComputeCoefficients(Peaking, 1000.0, 44100.0, 1.0, 0.0, true);
  const BiquadSection frozen = s;
  for (float x : {0.3f, -0.0f, 1e-40f, -7.0f}) EXPECT_EQ(Bits(s.ProcessSample(x)), Bits(x));
  EXPECT_EQ(std::memcmp(&s, &frozen, sizeof s), 0);

  // Any other gain filters, whatever the size.
  s.ComputeCoefficients(Peaking, 1000.0, 44100.0, 1.0, 0.0000001, true);
  s.ProcessSample(0.3f);
  EXPECT_EQ(s.x1, 0.3f);
  EXPECT_EQ(s.x2, frozen.x1);
}

TEST(BypassingBuild, BypassAppliesToEveryTypeAndNaNGainFilters) {
  BiquadSection lowPass;
  lowPass.Clear();
  lowPass.ComputeCoefficients(LowPass, 100.0, 44100.0, 0.7, 0.0, false);
  EXPECT_EQ(lowPass.ProcessSample(0.9f), 0.9f);
  EXPECT_EQ(lowPass.x1, 0.0f);

  BiquadSection nanGain;
  nanGain.Clear();
  nanGain.ComputeCoefficients(LowPass, 100.0, 44100.0, 0.7, std::nan(""), false);
  EXPECT_EQ(nanGain.ProcessSample(0.9f), nanGain.b0 * 0.9f);
  EXPECT_EQ(nanGain.x1, 0.9f);
}

TEST(BypassingBuild, ClearKeepsTheStoredGain) {
  BiquadSection s = Peak<BiquadSection>(1000.0, 6.0);
  s.Clear();
  EXPECT_EQ(s.gain, 6.0);
  EXPECT_EQ(s.b0, 0.0f);
}

TEST(PlainBuild, ZeroGainStillFilters) {
  PlainBiquadSection s = Peak<PlainBiquadSection>(1000.0, 0.0);
  EXPECT_EQ(s.ProcessSample(0.5f), 0.5f);
  const float y = s.ProcessSample(0.25f);
  EXPECT_EQ(s.x1, 0.25f);
  EXPECT_EQ(s.y1, y);
  EXPECT_EQ(y, 0.25f * s.b0 + s.b1 * 0.5f - s.a1 * 0.5f);
}

}  // namespace

// At half the sample rate sin(w0) is 0 and the bandwidth form of alpha
// overflows; near it the rounding to float can. Such a section passes its
// input through rather than holding NaN for good.
TEST(BothBuildsGuard, UnusableCoefficientsPassThrough) {
  struct Case { double frequency, rate, octaves, gain; } cases[] = {
      {22050.0, 44100.0, 1.0, 6.0}, {11020.8, 22050.0, 1.0, 6.0}, {15804.0, 32000.0, 4.0, 6.0}};
  for (const Case& c : cases) {
    PlainBiquadSection s;
    s.Clear();
    s.ComputeCoefficients(Peaking, c.frequency, c.rate, c.octaves, c.gain, true);
    for (float v : {s.b0, s.b1, s.b2, s.a1, s.a2}) EXPECT_TRUE(std::isfinite(v)) << c.frequency;
    EXPECT_EQ(s.ProcessSample(0.25f), s.b0 * 0.25f);
  }
}
