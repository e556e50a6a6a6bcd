/*
 * Tests a bank of biquad sections indexed by band and channel, for both section builds. A new bank
 * holds cleared sections. After each SetPeaking, every channel of that band must be byte-identical
 * to a section cleared and computed afresh. ProcessReference must equal a float cascade run by
 * hand from the highest band down, and parameter changes are told apart by bit pattern.
 */
#include "BiquadBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

template <class S>
void ExpectSameSection(const S& a, const S& b, int band, int channel) {
  // memcmp covers every byte of the section, so coefficients, history and any stored gain must all
  // agree.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof(S)), 0) << "band " << band << " channel " << channel;
}

template <class S>
S Fresh(double frequency, double rate, double octaves, double gain) {
  S s;
  // Clearing first zeroes the history, which ComputeCoefficients leaves alone, so the result
  // matches a bank whose channels have processed nothing.
  s.Clear();
  s.ComputeCoefficients(Peaking, frequency, rate, octaves, gain, true);
  return s;
}

template <class S>
class BankBothBuilds : public ::testing::Test {};
using Builds = ::testing::Types<BiquadSection, PlainBiquadSection>;
TYPED_TEST_SUITE(BankBothBuilds, Builds);

TYPED_TEST(BankBothBuilds, StartsClearedAndKeepsItsShape) {
  BiquadBank<TypeParam> bank(5, 3);
  EXPECT_EQ(bank.Bands(), 5);
  EXPECT_EQ(bank.Channels(), 3);
  TypeParam cleared;
  cleared.Clear();
  for (int ch = 0; ch < 3; ++ch)
    for (int b = 0; b < 5; ++b) ExpectSameSection(bank.SectionAt(b, ch), cleared, b, ch);
}

TYPED_TEST(BankBothBuilds, CoefficientsEqualAFreshRecompute) {
  BiquadBank<TypeParam> bank(4, 2);
  struct Change {
    int band;
    double frequency, rate, octaves, gain;
  } changes[] = {
      {0, 100.0, 44100.0, 1.0, 6.0},  {1, 200.0, 44100.0, 1.0, 0.0},  {2, 300.0, 44100.0, 2.0, -12.0},
      {3, 400.0, 44100.0, 0.1, 3.0},  {0, 100.0, 44100.0, 1.0, 6.0},  {0, 100.0, 96000.0, 1.0, 6.0},
      {1, 200.0, 44100.0, 1.0, 1.0},  {2, 300.0, 44100.0, 4.0, -12.0}, {3, 450.0, 44100.0, 0.1, 3.0},
      {1, 200.0, 44100.0, 1.0, 1.0},
  };
  // The list repeats earlier settings and changes only the rate or one parameter at a time; each
  // step must still equal a fresh recompute, so no stale coefficients survive.
  for (const Change& c : changes) {
    bank.SetPeaking(c.band, c.frequency, c.rate, c.octaves, c.gain);
    const TypeParam expected = Fresh<TypeParam>(c.frequency, c.rate, c.octaves, c.gain);
    for (int ch = 0; ch < 2; ++ch) ExpectSameSection(bank.SectionAt(c.band, ch), expected, c.band, ch);
  }
}

TYPED_TEST(BankBothBuilds, ReferenceRunsTheCascadeFromTheHighestBandDown) {
  BiquadBank<TypeParam> bank(3, 1);
  TypeParam chain[3];
  for (int b = 0; b < 3; ++b) {
    bank.SetPeaking(b, 300.0 * (b + 1), 48000.0, 0.5 + b, 12.0 - 7.0 * b);
    chain[b] = Fresh<TypeParam>(300.0 * (b + 1), 48000.0, 0.5 + b, 12.0 - 7.0 * b);
  }
  std::vector<double> io = {1.0, 0.1, -0.3, 0.7, 0.0, 0.0, 0.2};
  std::vector<double> expected;
  for (double x : io) {
    // Each sample is rounded to float, passes bands 2, 1 and 0 in that order, and is widened back
    // to double.
    float v = static_cast<float>(x);
    for (int b = 2; b >= 0; --b) v = chain[b].ProcessSample(v);
    expected.push_back(v);
  }
  bank.ProcessReference(0, io.data(), io.data(), static_cast<int>(io.size()));  // in place
  EXPECT_EQ(io, expected);
  // Beyond the outputs, each section's history must end where the hand-run chain's did.
  for (int b = 0; b < 3; ++b) ExpectSameSection(bank.SectionAt(b, 0), chain[b], b, 0);
}

// Bit patterns, not values, decide: -0 dB after +0 dB is a change (the stored
// gain follows), a repeated NaN is none.
TEST(BankChangeDetection, ComparesBitPatterns) {
  BiquadBank<BiquadSection> bank(1, 2);
  bank.SetPeaking(0, 1000.0, 48000.0, 1.0, 0.0);
  bank.SetPeaking(0, 1000.0, 48000.0, 1.0, -0.0);
  // Channel 1 is checked, so the -0 gain must reach every channel, not only the first.
  EXPECT_TRUE(std::signbit(bank.SectionAt(0, 1).gain));

  const double nan = std::nan("");
  bank.SetPeaking(0, 1000.0, 48000.0, nan, 3.0);
  bank.SetPeaking(0, 1000.0, 48000.0, nan, 3.0);
  EXPECT_EQ(bank.SectionAt(0, 0).b0, 1.0f);  // unusable coefficients pass through
  // Valid values after the NaN ones must give a full recompute, equal to a fresh section.
  bank.SetPeaking(0, 1000.0, 48000.0, 1.0, 3.0);
  ExpectSameSection(bank.SectionAt(0, 0), Fresh<BiquadSection>(1000.0, 48000.0, 1.0, 3.0), 0, 0);
}

}  // namespace
