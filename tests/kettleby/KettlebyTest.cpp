#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Kettleby.h"

namespace {

constexpr double kPi = 3.141592653589793;

class KettlebyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new Kettleby(nullptr);
    effect = plug->Effect();
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  }
  void TearDown() override { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f); }

  // Runs both channels through the double callback in 512-frame blocks.
  void Run(std::vector<double>& left, std::vector<double>& right) {
    for (size_t start = 0; start < left.size(); start += 512) {
      int n = static_cast<int>(std::min<size_t>(512, left.size() - start));
      double* io[] = {left.data() + start, right.data() + start};
      effect->processDoubleReplacing(effect, io, io, n);
    }
  }
  static std::vector<double> Sine(double hz, int frames, double amplitude = 0.25) {
    std::vector<double> x(frames);
    for (int i = 0; i < frames; ++i) x[i] = amplitude * std::sin(2.0 * kPi * hz * i / 48000.0);
    return x;
  }
  static double RmsDb(const std::vector<double>& x, size_t from) {
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i) sum += x[i] * x[i];
    return 10.0 * std::log10(sum / static_cast<double>(x.size() - from));
  }

  Kettleby* plug = nullptr;
  AEffect* effect = nullptr;
};

}  // namespace

TEST_F(KettlebyTest, Band9BoostsEightHundredHertzByTwelveDecibels) {
  effect->setParameter(effect, TunedBands::kBandGain1 + 8, 1.0f);
  std::vector<double> dry = Sine(800.0, 48000);
  std::vector<double> left = dry, right = dry;
  Run(left, right);
  EXPECT_NEAR(RmsDb(left, 24000) - RmsDb(dry, 24000), 12.0, 0.1);
  EXPECT_EQ(left, right);
}

TEST_F(KettlebyTest, AtZeroDecibelsEveryBandIsBypassed) {
  effect->setParameter(effect, TunedBands::kBandGain1 + 3, 0.5f);  // exactly 0 dB
  std::vector<double> left = Sine(1234.5, 4096), right = Sine(50.0, 4096);
  std::vector<double> dryL = left, dryR = right;
  Run(left, right);
  for (size_t i = 0; i < left.size(); ++i) {
    ASSERT_EQ(left[i], static_cast<double>(static_cast<float>(dryL[i])));
    ASSERT_EQ(right[i], static_cast<double>(static_cast<float>(dryR[i])));
  }
}

TEST_F(KettlebyTest, MeterBallistics) {
  std::vector<double> full(64, 1.0), silence(64, 0.0);
  const double rising[] = {0.1, 0.19, 0.271};
  for (double expected : rising) {
    std::vector<double> l = full, r = full;
    Run(l, r);
    EXPECT_NEAR(plug->Path().Meter().level[0], expected, 1e-12);
  }
  std::vector<double> l = silence, r = silence;
  Run(l, r);
  EXPECT_NEAR(plug->Path().Meter().level[1], 0.271 * 0.99, 1e-12);
  effect->processDoubleReplacing(effect, nullptr, nullptr, 0);  // an empty block decays too
  EXPECT_NEAR(plug->Path().Meter().level[1], 0.271 * 0.99 * 0.99, 1e-12);
}

TEST_F(KettlebyTest, ParametersOutsideTheirRangesNeverDestabilise) {
  // Far below Tune's range, a bandwidth beyond 4 octaves, huge gains.
  effect->setParameter(effect, TunedBands::kTune, -40.0f);
  effect->setParameter(effect, TunedBands::kBandQ1, 7.0f);
  effect->setParameter(effect, TunedBands::kBandGain1, -1000.0f);
  effect->setParameter(effect, TunedBands::kBandGain1 + 15, 1000.0f);
  std::vector<double> left = Sine(20.0, 48000, 1.0), right = Sine(9600.0, 48000, 1.0);
  Run(left, right);
  for (double x : left) ASSERT_TRUE(std::isfinite(x));
  for (double x : right) ASSERT_TRUE(std::isfinite(x));
}

TEST_F(KettlebyTest, OutputGainSurvivesResetAndAllCallbacksAgree) {
  effect->setParameter(effect, TunedBands::kGain, 0.75f);  // +6 dB
  effect->setParameter(effect, TunedBands::kBandGain1 + 5, 0.9f);
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);

  std::vector<float> in(300);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(std::sin(0.05 * i));
  // Three fresh instances with the same settings, one per callback.
  auto make = [&](float gain = 0.75f) {
    Kettleby* k = new Kettleby(nullptr);
    AEffect* e = k->Effect();
    e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
    e->setParameter(e, TunedBands::kGain, gain);
    e->setParameter(e, TunedBands::kBandGain1 + 5, 0.9f);
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    return e;
  };
  AEffect* viaDouble = make();
  AEffect* viaFloat = make();
  AEffect* viaAccumulate = make();
  AEffect* unity = make(0.5f);
  std::vector<double> d(in.begin(), in.end()), dr = d;
  double* dio[] = {d.data(), dr.data()};
  viaDouble->processDoubleReplacing(viaDouble, dio, dio, 300);
  std::vector<float> f(300), a(300, 0.5f), r(300);
  float* fin[] = {in.data(), in.data()};
  float* fout[] = {f.data(), r.data()};
  float* aout[] = {a.data(), r.data()};
  viaFloat->processReplacing(viaFloat, fin, fout, 300);
  viaAccumulate->process(viaAccumulate, fin, aout, 300);
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(f[i], static_cast<float>(d[i]));
    ASSERT_EQ(a[i], static_cast<float>(d[i]) + 0.5f);
  }
  // The gain set before the sample-rate change still applies after it.
  std::vector<double> u(in.begin(), in.end()), ur = u;
  double* uio[] = {u.data(), ur.data()};
  unity->processDoubleReplacing(unity, uio, uio, 300);
  for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(d[i], u[i] * std::exp(0.1151292546497 * 6.0));
  for (AEffect* e : {viaDouble, viaFloat, viaAccumulate, unity}) e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}
