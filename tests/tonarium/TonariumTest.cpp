#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EqSignals.h"
#include "HeadlessEditor.h"
#include "InProcessPlugTest.h"
#include "Tonarium.h"
#include "TonariumNames.h"

using namespace eqprobe;

namespace {


// The fixed pitch table, one octave per row from C1; rounded by hand, so
// several entries are not the nearest whole or tenth of a hertz.
constexpr double kPitchHz[9][12] = {
    {32.7, 34.6, 36.7, 38.9, 41.2, 43.7, 46.2, 49, 51.9, 55, 58.3, 61.7},
    {65.4, 69.3, 73.4, 77.8, 82.4, 87.3, 92.5, 98, 104, 110, 116.6, 123.5},
    {131, 139, 147, 155.6, 165, 175, 185, 196, 208, 220, 233, 247},
    {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494},
    {523, 554, 587, 622, 659, 698, 740, 784, 830, 880, 932, 988},
    {1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976},
    {2093, 2218, 2349, 2489, 2637, 2794, 2960, 3136, 3322, 3520, 3729, 3951},
    {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902},
    {8372, 8869, 9397, 9956, 10548, 11175, 11839, 12544, 13289, 14080, 14917, 15804},
};

double PitchHz(int band) { return kPitchHz[band / 12][band % 12]; }

class TonariumTest : public InProcessPlugTest<Tonarium> {
 protected:
  int IndexOf(const std::string& name) {
    for (int i = 0; i < plug->ParamCount(); ++i) {
      if (name == plug->Param(i)->Name()) return i;
    }
    return -1;
  }

  // A band's section on each channel, against one computed afresh.
  void ExpectBandComputedFrom(int band, double hz, double octaves, double gainDb) {
    BiquadSection fresh;
    fresh.Clear();
    fresh.ComputeCoefficients(Peaking, hz, kRate, octaves, gainDb, true);
    for (int ch = 0; ch < 2; ++ch) {
      SCOPED_TRACE(testing::Message() << "band " << band << " channel " << ch);
      const BiquadSection s = plug->Path().Sections().SectionAt(band, ch);
      ExpectSameCoefficients(s, fresh);
      EXPECT_EQ(s.gain, fresh.gain);  // what the bypass decides on
    }
  }
};

}  // namespace

TEST_F(TonariumTest, DeclaresTheOutputGainAndAGainAndBandwidthPerSemitone) {
  ASSERT_EQ(effect->numParams, 217);
  ASSERT_EQ(plug->ParamCount(), 217);
  ExpectDeclared(Tonarium::kGain, {"Gain", 0.0, -12.0, 12.0, 0.1, "dB"});
  for (int n = 0; n < Tonarium::kBands; ++n) {
    ExpectDeclared(1 + n, {ExpectedBandParamName(n, true), 0.0, -12.0, 12.0, 1.0, "dB"});
    ExpectDeclared(109 + n, {ExpectedBandParamName(n, false), 1.0, 0.1, 4.0, 0.1, "Octave"});
  }
  EXPECT_EQ(plug->Param(217), nullptr);
}

TEST(TonariumTables, BandFrequenciesAreTheFixedPitchTable) {
  for (int n = 0; n < kTonariumBands; ++n) {
    SCOPED_TRACE(ExpectedBandParamName(n, false));
    EXPECT_EQ(kTonariumBandHz[n], PitchHz(n));
    // Each pitch is an equal-tempered semitone (A4 = 440 Hz), rounded.
    double tempered = 440.0 * std::pow(2.0, (n - 45) / 12.0);
    EXPECT_NEAR(kTonariumBandHz[n] / tempered, 1.0, 0.003);
  }
}

TEST_F(TonariumTest, EachBandFiltersAtItsPitchWithTheParametersNamedAfterIt) {
  // Different gains and bandwidths in every band, so a band reading a
  // neighbour's parameters or frequency shows.
  for (int n = 0; n < Tonarium::kBands; ++n) {
    effect->setParameter(effect, 1 + n, static_cast<float>(n % 9) / 8.0f);
    effect->setParameter(effect, 109 + n, static_cast<float>(n % 5) / 4.0f);
  }
  for (int n = 0; n < Tonarium::kBands; ++n) {
    int gain = IndexOf(ExpectedBandParamName(n, true));
    int octaves = IndexOf(ExpectedBandParamName(n, false));
    ExpectBandComputedFrom(n, PitchHz(n), plug->Param(octaves)->PlainValue(),
                           plug->Param(gain)->PlainValue());
  }
  // "Gs4 Gain" and "G#4 Q" are the same band, at 415 Hz.
  EXPECT_EQ(IndexOf("Gs4 Gain"), 45);
  EXPECT_EQ(IndexOf("G#4 Q"), 153);
  effect->setParameter(effect, 45, 1.0f);
  effect->setParameter(effect, 153, 0.0f);
  ExpectBandComputedFrom(44, 415.0, 0.1, 12.0);
}

TEST_F(TonariumTest, BandsAtZeroDecibelsBypassAndEachBlockReadsTheOutputGain) {
  // The gain is set behind ParamChanged's back: the next block must use it.
  // 0, +6 and -12 dB, and -24 dB from outside the range.
  const float gains[] = {0.5f, 0.75f, 0.0f, -0.5f};
  for (float normalized : gains) {
    plug->Param(Tonarium::kGain)->SetFromNormalized(normalized);
    double factor = std::exp(IPlugParam::kNepersPerDecibel * plug->Param(Tonarium::kGain)->PlainValue());
    std::vector<double> left = Noise(3000, 1), right = Noise(3000, 2);
    std::vector<double> dryL = left, dryR = right;
    RunDouble(effect, left, right);
    for (size_t i = 0; i < left.size(); ++i) {
      ASSERT_EQ(left[i], Widened(dryL[i]) * factor) << normalized;
      ASSERT_EQ(right[i], Widened(dryR[i]) * factor) << normalized;
    }
  }
}

TEST_F(TonariumTest, SectionsAreComputedFromValuesClampedIntoTheirRanges) {
  effect->setParameter(effect, 1 + 30, -0.5f);     // -24 dB stored
  effect->setParameter(effect, 109 + 30, 2.0f);    // 7.9 octaves stored
  effect->setParameter(effect, 1 + 107, 40.0f);    // capped at +12 on the way in
  effect->setParameter(effect, 109 + 107, -1.0f);  // -3.8 octaves stored
  EXPECT_DOUBLE_EQ(plug->Param(1 + 30)->PlainValue(), -24.0);
  EXPECT_DOUBLE_EQ(plug->Param(109 + 107)->PlainValue(), -3.8);
  ExpectBandComputedFrom(30, PitchHz(30), 4.0, -12.0);
  ExpectBandComputedFrom(107, PitchHz(107), 0.1, 12.0);
}

TEST_F(TonariumTest, ParamChangedRepaintsTheBackgroundOnlyAndBlocksFeedTheMeters) {
  HeadlessEditor* editor = HeadlessEditor::Of(*plug);
  ASSERT_NE(editor, nullptr);
  editor->Settle();
  effect->setParameter(effect, 109 + 50, 0.25f);  // a bandwidth: the bands stay bypassed
  const int slider = 4 + 50;                      // the control bound to it
  for (int i = 0; i < editor->ControlCount(); ++i) {
    EXPECT_EQ(editor->Control(i)->PendingRedraw(), i == 0 || i == slider) << i;
  }

  effect->setParameter(effect, Tonarium::kGain, 0.75f);  // the meters see the output
  std::vector<double> left(64, 0.0), right(64, 0.0);
  left[10] = 0.5;
  right[20] = -0.25;
  RunDouble(effect, left, right);
  const double gain = std::exp(IPlugParam::kNepersPerDecibel * 6.0);
  EXPECT_DOUBLE_EQ(plug->Path().Meter().level[0], 0.1 * 0.5 * gain);
  EXPECT_DOUBLE_EQ(plug->Path().Meter().level[1], 0.1 * 0.25 * gain);
  EXPECT_EQ(plug->Path().Meter().control[0], 2);
  EXPECT_EQ(plug->Path().Meter().control[1], 3);
  EXPECT_EQ(editor->Control(2)->Value(), plug->Path().Meter().level[0]);
  EXPECT_EQ(editor->Control(3)->Value(), plug->Path().Meter().level[1]);
}
