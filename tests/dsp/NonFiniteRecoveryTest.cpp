// A block with an infinity or a NaN in its input poisons the history of every
// active section it reaches. The block after it, if finite, must come out as
// from a freshly cleared bank, on every instruction-set path, while a bypassed
// band keeps the history it froze with and the other channel never notices.
#include "BiquadBank.h"
#include "SimdPath.h"
#include "SimdPathParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kBands = 30;
constexpr int kBypassed = 7;  // between two active bands
constexpr int kFrames = 300;

enum class Where { kFirst, kMiddle, kLast, kWhole };

// Band kBypassed at 0 dB when `bypass` is set, every other band active.
void Configure(BiquadBank<BiquadSection>& bank, bool bypass) {
  for (int band = 0; band < kBands; ++band) {
    // Band 7 is odd, so without bypass it would boost 6 dB like the other odd bands; setting
    // bypass moves only its gain, from 6 to 0. Even bands cut 4 dB.
    const double gain = band == kBypassed && bypass ? 0.0 : (band % 2 ? 6.0 : -4.0);
    // The centre frequency grows by a factor of 1.25 per band from 40 Hz, so band 2 sits at 62.5
    // Hz. Q cycles through 1, 2 and 3.
    bank.SetPeaking(band, 40.0 * std::pow(1.25, band), 48000.0, 1.0 + band % 3, gain);
  }
}

std::vector<double> Noise(std::mt19937& random) {
  // The generator is passed in by the caller, so a fixed seed there makes every block reproducible
  // from run to run.
  std::normal_distribution<double> gauss(0.0, 0.3);
  std::vector<double> block(kFrames);
  for (double& v : block) v = gauss(random);
  return block;
}

// The block is taken by value, so the caller's copy stays finite. With 300 frames, kMiddle spoils
// frame 150.
std::vector<double> Spoiled(std::vector<double> block, double bad, Where where) {
  switch (where) {
    case Where::kFirst: block.front() = bad; break;
    case Where::kMiddle: block[kFrames / 2] = bad; break;
    case Where::kLast: block.back() = bad; break;
    case Where::kWhole: block.assign(kFrames, bad); break;
  }
  return block;
}

::testing::AssertionResult SameBits(const std::vector<double>& actual, const std::vector<double>& expected) {
  // The bytes are compared rather than using ==, so 0.0 and -0.0 differ. A matching non-finite
  // value still fails because of the isfinite check. The loop walks expected's length, so actual
  // must be at least as long.
  for (size_t i = 0; i < expected.size(); ++i)
    if (std::memcmp(&actual[i], &expected[i], sizeof(double)) != 0 || !std::isfinite(actual[i]))
      return ::testing::AssertionFailure() << "frame " << i << ": " << actual[i] << " instead of " << expected[i];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameHistory(const BiquadSection& a, const BiquadSection& b) {
  // The four history fields are converted to float and compared as raw bytes, so any change that
  // survives the conversion counts as movement.
  const float fa[] = {a.x1, a.x2, a.y1, a.y2}, fb[] = {b.x1, b.x2, b.y1, b.y2};
  if (std::memcmp(fa, fb, sizeof fa) != 0) return ::testing::AssertionFailure() << "history moved";
  return ::testing::AssertionSuccess();
}

class NonFiniteRecovery : public ::testing::TestWithParam<SimdPath> {
 protected:
  void SetUp() override {
    // The test is skipped rather than failed when the path cannot be selected on this machine.
    if (!BiquadSetPath(GetParam())) GTEST_SKIP() << "this CPU cannot run the path";
  }
  // The selected path is process-wide state, so the best path is restored for whatever test runs
  // next.
  void TearDown() override { BiquadSetPath(BiquadBestPath()); }
};

TEST_P(NonFiniteRecovery, NextFiniteBlockStartsFromClearedHistory) {
  const double inf = std::numeric_limits<double>::infinity();
  const double bads[] = {std::numeric_limits<double>::quiet_NaN(), inf, -inf};
  std::mt19937 random(5);
  // The loops give 3 × 4 × 2 = 24 cases. They all draw from one generator, so each case gets
  // different noise.
  for (double bad : bads)
    for (Where where : {Where::kFirst, Where::kMiddle, Where::kLast, Where::kWhole})
      for (bool stereo : {false, true}) {
        SCOPED_TRACE(std::to_string(bad) + " at " + std::to_string(static_cast<int>(where)) +
                     (stereo ? ", stereo" : ", left alone"));
        // `clean` runs the same right channel without ever seeing the bad
        // block; `fresh` has never run at all.
        BiquadBank<BiquadSection> bank(kBands, 2), clean(kBands, 2), fresh(kBands, 2);
        Configure(bank, false);
        Configure(clean, false);
        const std::vector<double> warmLeft = Noise(random), warmRight = Noise(random);
        double peaks[2];
        // Bank and clean warm up on identical blocks, then both switch band 7 to bypass, so their
        // histories match when the spoiled block arrives.
        for (BiquadBank<BiquadSection>* b : {&bank, &clean}) {
          std::vector<double> left = warmLeft, right = warmRight;
          double* io[2] = {left.data(), right.data()};
          b->ProcessStereo(io, io, kFrames, 1.0, peaks);
          Configure(*b, true);
        }
        // Fresh gets the post-warm-up settings but no history at all. It is the reference for
        // sections the bad block cleared.
        Configure(fresh, true);
        // This snapshot is band 7's left section, taken after warm-up while it is bypassed. The
        // bad block must leave it exactly as it is.
        const BiquadSection frozen = bank.SectionAt(kBypassed, 0);

        std::vector<double> badLeft = Spoiled(Noise(random), bad, where), right = Noise(random);
        // Clean gets the same right channel with a finite left. Its right history is what bank's
        // right channel should hold afterwards.
        std::vector<double> cleanLeft = Noise(random), cleanRight = right;
        if (stereo) {
          double* io[2] = {badLeft.data(), right.data()};
          bank.ProcessStereo(io, io, kFrames, 0.5, peaks);
          double* cleanIo[2] = {cleanLeft.data(), cleanRight.data()};
          clean.ProcessStereo(cleanIo, cleanIo, kFrames, 0.5, peaks);
        } else {
          // In the left-only case, neither bank's right channel nor clean processes anything, so
          // the two stay in step.
          bank.Process(0, badLeft.data(), badLeft.data(), kFrames);
        }

        const std::vector<double> nextLeft = Noise(random), nextRight = Noise(random);
        std::vector<double> left = nextLeft, rightOut = nextRight, expectedLeft = nextLeft,
                            expectedRight = nextRight;
        double* io[2] = {left.data(), rightOut.data()};
        // The finite block goes through bank in stereo. Its left channel is checked against fresh,
        // and its right channel against clean's channel 1.
        bank.ProcessStereo(io, io, kFrames, 1.0, peaks);
        fresh.Process(0, expectedLeft.data(), expectedLeft.data(), kFrames);
        clean.Process(1, expectedRight.data(), expectedRight.data(), kFrames);
        EXPECT_TRUE(SameBits(left, expectedLeft));
        EXPECT_TRUE(SameBits(rightOut, expectedRight));
        EXPECT_TRUE(SameHistory(bank.SectionAt(kBypassed, 0), frozen));
      }
}

// The plain build (no bypass) recovers the same way, through the reference
// loop as well as the fast one.
TEST_P(NonFiniteRecovery, PlainSectionsAndReferenceLoop) {
  std::mt19937 random(6);
  // The bad block and the next one both go through the same loop. Fresh always runs the fast loop,
  // so the reference loop must also match it bit for bit.
  for (bool reference : {false, true}) {
    BiquadBank<PlainBiquadSection> bank(16, 1), fresh(16, 1);
    for (BiquadBank<PlainBiquadSection>* b : {&bank, &fresh})
      for (int band = 0; band < 16; ++band) b->SetPeaking(band, 50.0 * (band + 1), 44100.0, 1.0, band - 8.0);
    std::vector<double> bad = Spoiled(Noise(random), std::numeric_limits<double>::quiet_NaN(), Where::kMiddle);
    std::vector<double> next = Noise(random), expected = next;
    if (reference) {
      bank.ProcessReference(0, bad.data(), bad.data(), kFrames);
      bank.ProcessReference(0, next.data(), next.data(), kFrames);
    } else {
      bank.Process(0, bad.data(), bad.data(), kFrames);
      bank.Process(0, next.data(), next.data(), kFrames);
    }
    fresh.Process(0, expected.data(), expected.data(), kFrames);
    EXPECT_TRUE(SameBits(next, expected)) << (reference ? "reference loop" : "fast");
  }
}

// One instance per path, named by SimdPathName. Paths the CPU lacks skip in SetUp.
INSTANTIATE_TEST_SUITE_P(Paths, NonFiniteRecovery, FERN_EVERY_SIMD_PATH);

}  // namespace
