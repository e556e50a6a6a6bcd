// The fast Process against the per-sample reference, bit for bit, on every
// instruction-set path this CPU can run (filter with --gtest_filter=*/AVX2 and
// so on to run one). Twin banks get the same parameter changes; after every
// block the outputs and the whole history of the channel must agree.
#include "BiquadBank.h"
#include "SimdPath.h"
#include "SimdPathParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

namespace {

enum class Run { Fast, FastInPlace, ReferenceToo };
enum class Stereo { kDoubles, kFloats, kFloatsAdded };
constexpr Stereo kEveryStereo[] = {Stereo::kDoubles, Stereo::kFloats, Stereo::kFloatsAdded};

// Bit for bit; with `anyNaN`, any two NaNs also match (their payloads depend
// on the order the compiler gave the operands of each product and sum).
template <class T>
bool Same(T a, T b, bool anyNaN) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (anyNaN && std::isnan(a) && std::isnan(b));
}

template <class Section>
class Twins {
 public:
  Twins(int bands, int channels, bool anyNaN = false)
      : fast_(bands, channels), reference_(bands, channels), anyNaN_(anyNaN) {}

  void SetPeaking(int band, double frequency, double rate, double octaves, double gain) {
    fast_.SetPeaking(band, frequency, rate, octaves, gain);
    reference_.SetPeaking(band, frequency, rate, octaves, gain);
  }

  // Runs both banks over `in` (the fast one in place, or with the reference
  // loop as well, when asked) and reports the first difference in output or
  // history.
  ::testing::AssertionResult Process(int channel, const std::vector<double>& in, Run run) {
    const int frames = static_cast<int>(in.size());
    expected_.assign(in.size(), 0.0);
    actual_ = in;
    reference_.ProcessReference(channel, in.data(), expected_.data(), frames);
    if (run == Run::FastInPlace) {
      fast_.Process(channel, actual_.data(), actual_.data(), frames);
    } else if (run == Run::ReferenceToo) {
      fast_.ProcessReference(channel, in.data(), actual_.data(), frames);
    } else {
      scratch_ = in;
      fast_.Process(channel, scratch_.data(), actual_.data(), frames);
      if (std::memcmp(scratch_.data(), in.data(), in.size() * sizeof(double)) != 0)
        return ::testing::AssertionFailure() << "input changed";
    }
    for (int i = 0; i < frames; ++i)
      if (!Same(actual_[i], expected_[i], anyNaN_))
        return ::testing::AssertionFailure() << "frame " << i << " of " << frames << " on channel " << channel
                                             << ": " << actual_[i] << " instead of " << expected_[i];
    return SameHistory(channel);
  }

  // Channels 0 and 1 through ProcessStereo with an output gain (in place when
  // asked) against the reference loop, scaled and measured as the plug-ins do:
  // on doubles, or on floats with each result rounded to float, or that added
  // in single precision to what the output held.
  ::testing::AssertionResult ProcessStereo(const std::vector<double>& left, const std::vector<double>& right,
                                           double gain, bool inPlace, Stereo stereo = Stereo::kDoubles) {
    if (stereo == Stereo::kDoubles) return StereoOn<double>(left, right, gain, inPlace, SampleWrite::kReplace);
    // The reference sees the floats the plug-in's host would hand it.
    std::vector<double> rounded[2] = {left, right};
    for (std::vector<double>& channel : rounded)
      for (double& v : channel) v = static_cast<float>(v);
    return StereoOn<float>(rounded[0], rounded[1], gain, inPlace,
                           stereo == Stereo::kFloatsAdded ? SampleWrite::kAdd : SampleWrite::kReplace);
  }

  template <class Sample>
  ::testing::AssertionResult StereoOn(const std::vector<double>& left, const std::vector<double>& right,
                                      double gain, bool inPlace, SampleWrite write) {
    const std::vector<double>* in[2] = {&left, &right};
    const int frames = static_cast<int>(left.size());
    std::vector<Sample> expected[2], inputs[2], outputs[2];
    double expectedPeaks[2];
    for (int c = 0; c < 2; ++c) {
      std::vector<double> filtered(frames);
      reference_.ProcessReference(c, in[c]->data(), filtered.data(), frames);
      inputs[c].assign(in[c]->begin(), in[c]->end());
      // What an accumulating host's buffer held: something else (now and then
      // subnormal as a float), or the input.
      outputs[c].resize(frames);
      for (int i = 0; i < frames; ++i)
        outputs[c][i] = static_cast<Sample>(i % 7 == 3 ? 1e-40 : 0.25 * std::sin(0.1 * i + c) - 0.5);
      const std::vector<Sample>& held = inPlace ? inputs[c] : outputs[c];
      expectedPeaks[c] = 0.0;
      for (int i = 0; i < frames; ++i) {
        const double v = filtered[i] * gain;
        if (std::fabs(v) > expectedPeaks[c]) expectedPeaks[c] = std::fabs(v);
        expected[c].push_back(write == SampleWrite::kAdd ? static_cast<float>(v) + held[i] : static_cast<Sample>(v));
      }
    }
    const Sample* inPointers[2] = {inputs[0].data(), inputs[1].data()};
    Sample* outPointers[2] = {outputs[0].data(), outputs[1].data()};
    if (inPlace) {
      outPointers[0] = inputs[0].data();
      outPointers[1] = inputs[1].data();
    }
    double peaks[2] = {-1.0, -1.0};
    if constexpr (std::is_same_v<Sample, double>)
      fast_.ProcessStereo(inPointers, outPointers, frames, gain, peaks);
    else
      fast_.ProcessStereo(inPointers, outPointers, frames, gain, write, peaks);
    for (int c = 0; c < 2; ++c) {
      if (!inPlace && !std::equal(inputs[c].begin(), inputs[c].end(), in[c]->begin()))
        return ::testing::AssertionFailure() << "input " << c << " changed";
      for (int i = 0; i < frames; ++i)
        if (!Same(outPointers[c][i], expected[c][i], anyNaN_))
          return ::testing::AssertionFailure() << "stereo frame " << i << " of " << frames << " on channel " << c
                                               << ": " << outPointers[c][i] << " instead of " << expected[c][i];
      if (!Same(peaks[c], expectedPeaks[c], false))
        return ::testing::AssertionFailure() << "peak " << peaks[c] << " instead of " << expectedPeaks[c];
      if (::testing::AssertionResult same = SameHistory(c); !same) return same;
    }
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult SameHistory(int channel) const {
    for (int band = 0; band < fast_.Bands(); ++band) {
      const Section a = fast_.SectionAt(band, channel), b = reference_.SectionAt(band, channel);
      const float fa[] = {a.b0, a.b1, a.b2, a.a1, a.a2, a.x1, a.x2, a.y1, a.y2};
      const float fb[] = {b.b0, b.b1, b.b2, b.a1, b.a2, b.x1, b.x2, b.y1, b.y2};
      bool same = true;
      for (int k = 0; k < 9; ++k) same = same && Same(fa[k], fb[k], anyNaN_);
      if (!same)
        return ::testing::AssertionFailure() << "section " << band << " of channel " << channel << " differs";
    }
    return ::testing::AssertionSuccess();
  }

  const BiquadBank<Section>& Reference() const { return reference_; }

 private:
  BiquadBank<Section> fast_, reference_;
  bool anyNaN_;
  std::vector<double> expected_, actual_, scratch_;
};

// Signals that reach every corner of the arithmetic: full-scale noise, noise
// down to levels whose floats are subnormal or zero, impulses, signed zeros.
class SignalMaker {
 public:
  explicit SignalMaker(unsigned seed) : random_(seed) {}

  std::vector<double> Block(int frames) {
    std::vector<double> block(frames);
    std::normal_distribution<double> gauss(0.0, 1.0);
    switch (Pick(6)) {
      case 0:
      case 1:
        for (double& v : block) v = 0.3 * gauss(random_);
        break;
      case 2: {
        const double level = std::pow(10.0, -Uniform(0.0, 47.0));
        for (double& v : block) v = level * gauss(random_);
        break;
      }
      case 3:
        block[Pick(frames)] = Pick(2) ? 1.0 : -1e-39;
        break;
      case 4:
        for (double& v : block) v = Pick(2) ? -0.0 : 1e-50;
        break;
      default:
        break;  // silence
    }
    return block;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

  // Mostly short and odd sizes, some around the wavefront delays, some longer
  // than the engine's internal chunk.
  int BlockSize() {
    switch (Pick(10)) {
      case 0: case 1: case 2: case 3: return 1 + Pick(7);
      case 4: case 5: case 6: return 8 + Pick(300);
      case 7: case 8: return 300 + Pick(800);
      default: return 1000 + Pick(2500);
    }
  }

 private:
  std::mt19937 random_;
};

const double kRates[] = {44100.0, 48000.0, 96000.0, 22050.0};
const double kGains[] = {1.0, 0.70794578438413791, 3.9810717055349722, 0.0};

class CascadeExactness : public ::testing::TestWithParam<SimdPath> {
 protected:
  void SetUp() override {
    if (!BiquadSetPath(GetParam())) GTEST_SKIP() << "this CPU cannot run the path";
  }
  void TearDown() override { BiquadSetPath(BiquadBestPath()); }
};

// Random bands, blocks and parameter changes: gains flip between 0 dB (frozen)
// and active, bandwidths and frequencies move, the sample rate changes.
template <class Section>
void RandomRun(int bands, int channels, int totalFrames, unsigned seed) {
  Twins<Section> twins(bands, channels);
  SignalMaker signal(seed);
  std::vector<double> frequency(bands), octaves(bands), gain(bands);
  double rate = 48000.0;
  auto setBand = [&](int band) {
    twins.SetPeaking(band, frequency[band], rate, octaves[band], gain[band]);
  };
  auto randomise = [&](int band) {
    frequency[band] = 20.0 * std::pow(1000.0, signal.Uniform(0.0, 1.0));
    octaves[band] = 0.1 * (1 + signal.Pick(40));
    gain[band] = signal.Pick(3) == 0 ? 0.0 : -12 + signal.Pick(25);
  };
  for (int band = 0; band < bands; ++band) {
    randomise(band);
    setBand(band);
  }
  for (int done = 0; done < totalFrames;) {
    switch (signal.Pick(8)) {
      case 0: {
        const int band = signal.Pick(bands);
        randomise(band);
        setBand(band);
        break;
      }
      case 1:
        if (signal.Pick(8) == 0) {
          rate = kRates[signal.Pick(4)];
          for (int band = 0; band < bands; ++band) setBand(band);
        }
        break;
      default:
        break;
    }
    const int frames = signal.BlockSize();
    std::vector<std::vector<double>> blocks;
    for (int channel = 0; channel < channels; ++channel) blocks.push_back(signal.Block(frames));
    int channel = 0;
    if (channels >= 2 && signal.Pick(2)) {
      ASSERT_TRUE(twins.ProcessStereo(blocks[0], blocks[1], kGains[signal.Pick(4)], signal.Pick(2),
                                      kEveryStereo[signal.Pick(3)]))
          << "after " << done << " frames";
      channel = 2;
    }
    for (; channel < channels; ++channel)
      ASSERT_TRUE(twins.Process(channel, blocks[channel], signal.Pick(2) ? Run::Fast : Run::FastInPlace))
          << "after " << done << " frames";
    done += frames;
  }
}

TEST_P(CascadeExactness, TonariumShapeBypassing) { RandomRun<BiquadSection>(108, 2, 300000, 1); }
TEST_P(CascadeExactness, SixteenBandsBypassing) { RandomRun<BiquadSection>(16, 2, 300000, 2); }
TEST_P(CascadeExactness, SixteenBandsPlain) { RandomRun<PlainBiquadSection>(16, 2, 300000, 3); }
TEST_P(CascadeExactness, OddShapesPlain) {
  for (int bands : {1, 5, 23, 70}) RandomRun<PlainBiquadSection>(bands, 3, 60000, 4 + bands);
}

// Every count of active sections (so every partly filled vector and every way
// of splitting into groups), each with block sizes on both sides of the delays.
TEST_P(CascadeExactness, EveryActiveCount) {
  Twins<BiquadSection> twins(108, 1);
  SignalMaker signal(9);
  for (int active = 0; active <= 108; ++active) {
    for (int band = 0; band < 108; ++band)
      twins.SetPeaking(band, 30.0 * std::pow(1.06, band), 48000.0, 1.0 + band % 3, band < active ? 6.0 - band % 13 : 0.0);
    for (int frames : {7, 16, 61, 130, 255, 513}) {
      std::vector<double> block(frames);
      for (double& v : block) v = signal.Uniform(-0.5, 0.5);
      ASSERT_TRUE(twins.Process(0, block, Run::Fast)) << active << " active";
    }
  }
}

TEST_P(CascadeExactness, EveryBlockSizeUpTo300) {
  Twins<PlainBiquadSection> twins(108, 1);
  for (int band = 0; band < 108; ++band) twins.SetPeaking(band, 32.7 * std::pow(2.0, band / 12.0), 48000.0, 0.5, 3.0);
  SignalMaker signal(10);
  for (int frames = 1; frames <= 300; ++frames) {
    std::vector<double> block(frames);
    for (double& v : block) v = signal.Uniform(-1.0, 1.0);
    ASSERT_TRUE(twins.Process(0, block, Run::Fast)) << frames << " frames";
  }
}

// Stereo blocks of every size (none first: peaks 0) while the two channels are
// at different points of their ramp-up: after each change, channel 0 or 1 runs
// a few frames alone.
TEST_P(CascadeExactness, StereoWithChannelsAtDifferentAges) {
  Twins<BiquadSection> twins(40, 2);
  SignalMaker signal(14);
  ASSERT_TRUE(twins.ProcessStereo({}, {}, 0.5, false));
  for (int frames = 1; frames <= 200; ++frames) {
    if (frames % 5 == 1) {
      const int band = signal.Pick(40);
      twins.SetPeaking(band, 50.0 * std::pow(1.12, band), 48000.0, 0.3 * (1 + signal.Pick(10)),
                       signal.Pick(25) - 12.0);
      ASSERT_TRUE(twins.Process(signal.Pick(2), signal.Block(1 + signal.Pick(70)), Run::Fast)) << frames;
    }
    ASSERT_TRUE(twins.ProcessStereo(signal.Block(frames), signal.Block(frames), 0.5, frames % 2,
                                    kEveryStereo[frames % 3]))
        << frames;
  }
}

// Inputs beyond float range, infinities and NaNs: every finite output and
// history value still matches bit for bit, and NaNs appear in the same places.
TEST_P(CascadeExactness, NonFiniteInputs) {
  Twins<BiquadSection> twins(30, 1, true);
  for (int band = 0; band < 30; ++band) twins.SetPeaking(band, 60.0 * (band + 1), 48000.0, 1.5, band % 3 ? 6.0 : 0.0);
  SignalMaker signal(13);
  const double specials[] = {1e300, -1e39, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::nan("0x123"), -std::nan("7")};
  for (double special : specials) {
    std::vector<double> block = signal.Block(300);
    block[signal.Pick(300)] = special;
    ASSERT_TRUE(twins.Process(0, block, Run::Fast)) << special;
  }
}

// Sums that come out -0, which only the flush makes +0, from zero history: a
// section above a quarter of the rate fed runs of -0, and one whose b0 is
// negative (negative bandwidth) fed +0 after two -0.
TEST_P(CascadeExactness, NegativeZeroSums) {
  struct Case {
    double frequency, octaves, gain;
    std::vector<double> blocks[2];
  } cases[] = {
      {15000.0, 0.5, 6.0, {std::vector<double>(64, -0.0), std::vector<double>(64, -0.0)}},
      {14400.0, -2.0, 24.0, {{-0.0, -0.0}, std::vector<double>(64, 0.0)}},
  };
  for (const Case& c : cases) {
    Twins<BiquadSection> twins(1, 2);
    twins.SetPeaking(0, c.frequency, 48000.0, c.octaves, c.gain);
    for (const std::vector<double>& block : c.blocks) {
      for (Stereo stereo : kEveryStereo)
        ASSERT_TRUE(twins.ProcessStereo(block, block, 1.0, false, stereo)) << c.frequency;
      ASSERT_TRUE(twins.Process(0, block, Run::Fast)) << c.frequency;
    }
  }
}

// Rounding downwards, a sum of opposite zeros is -0, which only the flush
// turns into +0: silence from zero history, then noise, must still match.
TEST_P(CascadeExactness, RoundingDownwards) {
  Twins<BiquadSection> twins(20, 2);
  for (int band = 0; band < 20; ++band) twins.SetPeaking(band, 100.0 * (band + 1), 48000.0, 1.0, 6.0);
  SignalMaker signal(15);
  const std::vector<double> silence(256, 0.0), left = signal.Block(300), right = signal.Block(300);
  ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
  const ::testing::AssertionResult quiet = twins.ProcessStereo(silence, silence, 1.0, false);
  const ::testing::AssertionResult noisy = twins.ProcessStereo(left, right, 0.5, true);
  std::fesetround(FE_TONEAREST);
  EXPECT_TRUE(quiet);
  EXPECT_TRUE(noisy);
}

// A burst then silence until every section has decayed through the subnormal
// range to exact +0: the flush must have fired in every lane.
TEST_P(CascadeExactness, SilenceDecaysToPositiveZero) {
  Twins<BiquadSection> twins(40, 2);
  for (int band = 0; band < 40; ++band)
    twins.SetPeaking(band, 200.0 * std::pow(1.1, band), 48000.0, 1.0 + band % 3, band % 5 == 0 ? 0.0 : 12.0 - band % 24);
  SignalMaker signal(11);
  std::vector<double> burst(3000);
  for (double& v : burst) v = signal.Uniform(-1.0, 1.0);
  const std::vector<double> silence(4096, 0.0), negativeSilence(4095, -0.0);
  for (int channel = 0; channel < 2; ++channel) {
    ASSERT_TRUE(twins.Process(channel, burst, Run::Fast));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(twins.Process(channel, i % 2 ? silence : negativeSilence, Run::FastInPlace));
  }
  for (int channel = 0; channel < 2; ++channel)
    for (int band = 0; band < 40; ++band) {
      if (band % 5 == 0) continue;  // bypassed: never touched
      const BiquadSection s = twins.Reference().SectionAt(band, channel);
      const float history[] = {s.x1, s.x2, s.y1, s.y2};
      for (float v : history) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        EXPECT_EQ(bits, 0u) << "band " << band;
      }
    }
}

// One bank hopping between instruction-set paths and the reference loop
// from block to block, with parameter changes between, against the reference.
TEST(CascadeHandOver, PathsAndReferenceLoopTakeTurns) {
  std::vector<SimdPath> paths;
  for (SimdPath path : {SimdPath::Scalar, SimdPath::SSE2, SimdPath::AVX2, SimdPath::AVX512})
    if (BiquadPathSupported(path)) paths.push_back(path);
  Twins<BiquadSection> twins(40, 2);
  SignalMaker signal(12);
  for (int band = 0; band < 40; ++band) twins.SetPeaking(band, 40.0 * std::pow(1.15, band), 48000.0, 1.0, band % 4 - 1.0);
  for (int block = 0; block < 600; ++block) {
    BiquadSetPath(paths[signal.Pick(static_cast<int>(paths.size()))]);
    if (signal.Pick(5) == 0) {
      const int band = signal.Pick(40);
      twins.SetPeaking(band, 40.0 * std::pow(1.15, band), 48000.0, 0.5 + signal.Pick(3), signal.Pick(3) - 1.0);
    }
    const std::vector<double> in = signal.Block(signal.BlockSize() % 700 + 1);
    const int channel = signal.Pick(3);
    if (channel == 2) {
      const std::vector<double> right = signal.Block(static_cast<int>(in.size()));
      ASSERT_TRUE(twins.ProcessStereo(in, right, 1.0, signal.Pick(2), kEveryStereo[signal.Pick(3)]))
          << "block " << block;
      continue;
    }
    ASSERT_TRUE(twins.Process(channel, in, signal.Pick(4) ? Run::Fast : Run::ReferenceToo)) << "block " << block;
    ASSERT_TRUE(twins.SameHistory(1 - channel)) << "block " << block;
  }
  BiquadSetPath(BiquadBestPath());
}

INSTANTIATE_TEST_SUITE_P(Paths, CascadeExactness, FERN_EVERY_SIMD_PATH);

}  // namespace
