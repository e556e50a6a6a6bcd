/*
 * Drives Harmonard in-process through the fixture, which gives both the raw AEffect and the
 * plug-in object. The tests check the declared parameter layout and compare each band's
 * coefficients on both channels against a fresh peaking section built from tune times a fixed
 * ratio. They also check that every section runs at 0 dB, that the output gain is applied only
 * when ParamChanged runs, and how the editor and meters react to parameter changes and audio
 * blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EqSignals.h"
#include "HeadlessEditor.h"
#include "Harmonard.h"
#include "InProcessPlugTest.h"

using namespace eqprobe;

namespace {

// Band k's centre is tune times kRatios[k-1]; at tune 80 this gives 80, 120, 160, 240 up to 1200
// Hz.
constexpr double kRatios[16] = {1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

using HarmonardTest = InProcessPlugTest<Harmonard>;

}  // namespace

TEST_F(HarmonardTest, DeclaresThirtyFourParametersAndNoMore) {
  ASSERT_EQ(effect->numParams, 34);
  ASSERT_EQ(plug->ParamCount(), 34);
  ExpectDeclared(0, {"Gain", 0.0, -12.0, 12.0, 0.1, "dB"});
  ExpectDeclared(17, {"Tune", 50.0, 20.0, 80.0, 0.1, "Hz"});
  for (int k = 1; k <= 16; ++k) {
    ExpectDeclared(k, {"Band " + std::to_string(k) + " Gain", 0.0, -12.0, 12.0, 1.0, "dB"});
    ExpectDeclared(17 + k, {"Band " + std::to_string(k) + " Q", 1.0, 0.1, 4.0, 0.1, "Octave"});
  }
  EXPECT_EQ(plug->Param(34), nullptr);
}

TEST_F(HarmonardTest, BandsSitAtHarmonicsOfTheClampedTune) {
  for (int k = 1; k <= 16; ++k) {
    // The modulo steps give the bands unlike settings. Band 9, for example, gets gain 0/8 = 0.0
    // and Q 4/4 = 1.0 normalized.
    effect->setParameter(effect, k, static_cast<float>(k % 9) / 8.0f);
    effect->setParameter(effect, 17 + k, static_cast<float>(k % 5) / 4.0f);
  }
  struct Case {
    float normalized;
    double tune;  // what the filters use
  } cases[] = {{1.0f, 80.0}, {0.5f, 50.0}, {-1.0f, 20.0}, {0.0f, 20.0}};
  for (const Case& c : cases) {
    effect->setParameter(effect, TunedBands::kTune, c.normalized);
    for (int k = 1; k <= 16; ++k) {
      PlainBiquadSection fresh;
      fresh.Clear();
      // The reference takes its Q and gain from the plug-in's own plain values, so only the
      // clamped tune and the ratio are under test.
      fresh.ComputeCoefficients(Peaking, c.tune * kRatios[k - 1], kRate,
                                plug->Param(17 + k)->PlainValue(), plug->Param(k)->PlainValue(),
                                true);
      for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(testing::Message() << "tune " << c.tune << " band " << k << " ch " << ch);
        ExpectSameCoefficients(plug->Path().Sections().SectionAt(k - 1, ch), fresh);
      }
    }
  }
}

// The output side of this is in the plug-ins' shared sound tests; here: none
// of the sixteen sections is skipped.
TEST_F(HarmonardTest, AtZeroDecibelsEverySectionStillRuns) {
  std::vector<double> left = Noise(4096, 3), right = Noise(4096, 4);
  RunDouble(effect, left, right);
  for (int k = 0; k < 16; ++k) {
    // A non-zero x1 on both channels shows that noise reached each of the sixteen sections, though
    // every band gain sits at 0 dB.
    EXPECT_NE(plug->Path().Sections().SectionAt(k, 0).x1, 0.0f) << k;
    EXPECT_NE(plug->Path().Sections().SectionAt(k, 1).x1, 0.0f) << k;
  }
}

TEST_F(HarmonardTest, OutputGainIsTakenWhenAParameterChangesAndSurvivesAReset) {
  const std::vector<double> dry = Noise(2048, 5);
  auto levelDb = [&] {
    std::vector<double> left = dry, right = dry;
    RunDouble(effect, left, right);
    return RmsDb(left, 0) - RmsDb(dry, 0);
  };
  EXPECT_NEAR(levelDb(), 0.0, 1e-4);
  // Normalized 0.75 on -12..12 dB is +6 dB. Setting the parameter object directly does not call
  // ParamChanged, and the sample-rate reset that follows does not apply it either.
  plug->Param(TunedBands::kGain)->SetFromNormalized(0.75);  // +6 dB, not yet taken
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
  EXPECT_NEAR(levelDb(), 0.0, 1e-4);
  {
    // ParamChanged runs under the plug-in's lock, as a host-driven change would.
    IPlugLockGuard lock(plug->Lock());
    plug->ParamChanged(TunedBands::kBandQ1);  // any index takes the gain
  }
  EXPECT_NEAR(levelDb(), 6.0, 0.05);
  // A later sample-rate change keeps the gain that was taken.
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
  EXPECT_NEAR(levelDb(), 6.0, 0.05);
}

TEST_F(HarmonardTest, ParamChangedRepaintsOnlyTheMovedControlsAndBlocksFeedTheMeters) {
  HeadlessEditor* editor = HeadlessEditor::Of(*plug);
  ASSERT_NE(editor, nullptr);
  editor->Settle();
  // 0.5 is every gain's and the tune's default: only the bandwidths' sliders,
  // whose parameters moved, repaint.
  for (int idx = 0; idx < 34; ++idx) effect->setParameter(effect, idx, 0.5f);
  for (int i = 0; i < editor->ControlCount(); ++i) {
    const int param = editor->Control(i)->ParamIdx();
    // Only parameter indices at or above kBandQ1 are the sixteen Q sliders, whose default of 1.0
    // in 0.1..4 is not 0.5 normalized.
    const bool moved = param >= TunedBands::kBandQ1;
    EXPECT_EQ(editor->Control(i)->PendingRedraw(), moved) << i;
  }

  // A first block rises 10 % of the way from silence to its output's peak:
  // the impulse, a little reshaped by the 0 dB sections.
  std::vector<double> left(64, 0.0), right(64, 0.0);
  // Only the left channel gets the impulse, so the right meter must stay at 0.
  left[10] = 0.5;
  RunDouble(effect, left, right);
  double peak = 0.0;
  for (double x : left) peak = std::fmax(peak, std::fabs(x));
  EXPECT_NEAR(peak, 0.5, 1e-3);
  EXPECT_DOUBLE_EQ(plug->Path().Meter().level[0], 0.1 * peak);
  EXPECT_EQ(plug->Path().Meter().level[1], 0.0);
  // Each meter's editor control shows the same value as the meter level it is tied to.
  EXPECT_EQ(editor->Control(plug->Path().Meter().control[0])->Value(), plug->Path().Meter().level[0]);
  EXPECT_EQ(editor->Control(plug->Path().Meter().control[1])->Value(), 0.0);
}
