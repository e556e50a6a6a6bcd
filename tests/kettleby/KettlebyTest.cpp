/*
 * Runs Kettleby in-process to check three things. The meter must rise and fall by fixed fractions
 * per block, even on an empty block. Out-of-range parameter values must still give finite output.
 * The output gain must survive a sample-rate change and come out bit-identical through the double,
 * float-replacing and accumulating callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EqSignals.h"
#include "Kettleby.h"
#include "InProcessPlugTest.h"

using namespace eqprobe;

namespace {

using KettlebyTest = InProcessPlugTest<Kettleby>;

}  // namespace

TEST_F(KettlebyTest, MeterRisesATenthTowardsAHigherPeakAndFallsAHundredthTowardsALowerOne) {
  std::vector<double> full(64, 1.0), silence(64, 0.0);
  // Each full-scale block closes 10 % of the gap to 1.0: 0.1, then 0.1 + 0.09 = 0.19, then 0.19 +
  // 0.081 = 0.271.
  const double rising[] = {0.1, 0.19, 0.271};
  for (double expected : rising) {
    std::vector<double> l = full, r = full;
    RunDouble(effect, l, r);
    EXPECT_NEAR(plug->Path().Meter().level[0], expected, 1e-12);
  }
  std::vector<double> l = silence, r = silence;
  RunDouble(effect, l, r);
  // Both channels carried the same signal, so the right meter follows the same path and then falls
  // 1 % towards the silent block's peak.
  EXPECT_NEAR(plug->Path().Meter().level[1], 0.271 * 0.99, 1e-12);
  effect->processDoubleReplacing(effect, nullptr, nullptr, 0);  // an empty block decays too
  EXPECT_NEAR(plug->Path().Meter().level[1], 0.271 * 0.99 * 0.99, 1e-12);
}

TEST_F(KettlebyTest, ParametersOutsideTheirRangesNeverDestabilise) {
  // Far below Tune's range, a bandwidth beyond 4 octaves, huge gains.
  effect->setParameter(effect, TunedBands::kTune, -40.0f);
  effect->setParameter(effect, TunedBands::kBandQ1, 7.0f);
  // Normalized values far outside 0..1 on the first and last band gains.
  effect->setParameter(effect, TunedBands::kBandGain1, -1000.0f);
  effect->setParameter(effect, TunedBands::kBandGain1 + 15, 1000.0f);
  // One second of a 20 Hz sine on the left and 9600 Hz on the right, both at full scale.
  std::vector<double> left = Sine(20.0, 48000.0, 48000, 1.0), right = Sine(9600.0, 48000.0, 48000, 1.0);
  RunDouble(effect, left, right);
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
  // A reference instance set the same way but with the output gain at 0.5, which is 0 dB.
  AEffect* unity = make(0.5f);
  std::vector<double> d(in.begin(), in.end()), dr = d;
  double* dio[] = {d.data(), dr.data()};
  // In-place processing: the same buffers serve as input and output.
  viaDouble->processDoubleReplacing(viaDouble, dio, dio, 300);
  std::vector<float> f(300), a(300, 0.5f), r(300);
  float* fin[] = {in.data(), in.data()};
  float* fout[] = {f.data(), r.data()};
  // The accumulating callback adds to what is already there. Its left output starts at 0.5, and
  // the right output buffer r is shared with the float call.
  float* aout[] = {a.data(), r.data()};
  viaFloat->processReplacing(viaFloat, fin, fout, 300);
  viaAccumulate->process(viaAccumulate, fin, aout, 300);
  for (size_t i = 0; i < in.size(); ++i) {
    // The float paths must equal the double result rounded to float exactly, not just closely.
    ASSERT_EQ(f[i], static_cast<float>(d[i]));
    ASSERT_EQ(a[i], static_cast<float>(d[i]) + 0.5f);
  }
  // The gain set before the sample-rate change still applies after it.
  std::vector<double> u(in.begin(), in.end()), ur = u;
  double* uio[] = {u.data(), ur.data()};
  unity->processDoubleReplacing(unity, uio, uio, 300);
  // Bit for bit, the +6 dB output is the unity output times exp(kNepersPerDecibel × 6).
  for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(d[i], u[i] * std::exp(IPlugParam::kNepersPerDecibel * 6.0));
  for (AEffect* e : {viaDouble, viaFloat, viaAccumulate, unity}) e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}
