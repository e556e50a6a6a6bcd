// Tonarium as a host sees it: the built library, through its exported entry
// point and the host tool.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "EqSignals.h"
#include "TonariumNames.h"
#include "VstHost.h"
#include "VsthostCli.h"

using namespace eqprobe;

namespace {

constexpr double kRate = 48000.0;

class TonariumEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    plug = vsthost::VstInstance::Load(FERN_TONARIUM_LIBRARY, vsthost::EntryPoint::VSTPluginMain,
                                      vsthost::HostIdentity{}, &error);
    ASSERT_TRUE(plug) << error;
    plug->Open();
    plug->SetSampleRate(kRate);
    plug->SetBlockSize(512);
    plug->SetMains(true);
  }

  void Set(const std::string& name, float normalized) {
    int idx = plug->FindParameter(name);
    ASSERT_GE(idx, 0) << name;
    plug->SetParameter(idx, normalized);
  }

  std::unique_ptr<vsthost::VstInstance> plug;
};

}  // namespace

TEST_F(TonariumEntryTest, A4AtSixDecibelsBoostsA440SineEquallyInBothChannels) {
  Set("A4 Gain", 0.75f);  // +6 dB; "A4 Q" stays at its 1 octave
  struct Case {
    const char* callback;
    BlockRunner run;
  } cases[] = {{"double", RunDouble}, {"float", RunFloat}};
  for (const Case& c : cases) {
    bool identical = false;
    EXPECT_NEAR(SettledSineGainDb(plug->Effect(), 440.0, kRate, &identical, c.run), 6.0, 0.05)
        << c.callback;
    EXPECT_TRUE(identical) << c.callback;
  }
}

TEST_F(TonariumEntryTest, GsGainAndGSharpQShapeTheSameBand) {
  Set("Gs4 Gain", 1.0f);  // +12 dB at 415 Hz
  Set("G#4 Q", 0.0f);     // 0.1 octave
  EXPECT_NEAR(SettledSineGainDb(plug->Effect(), 415.0, kRate), 12.0, 0.1);
  double narrow = SettledSineGainDb(plug->Effect(), 370.0, kRate);
  Set("G#4 Q", 1.0f);  // 4 octaves: two semitones away is now lifted too
  double wide = SettledSineGainDb(plug->Effect(), 370.0, kRate);
  EXPECT_LT(narrow, 2.0);
  EXPECT_GT(wide, 10.0);
}

TEST_F(TonariumEntryTest, AtZeroDecibelsTheInputPassesRoundedToSinglePrecision) {
  std::vector<double> left = Noise(4096, 1), right = Noise(4096, 2);
  std::vector<double> dryL = left, dryR = right;
  RunDouble(plug->Effect(), left, right);
  for (size_t i = 0; i < left.size(); ++i) {
    ASSERT_EQ(left[i], Widened(dryL[i]));
    ASSERT_EQ(right[i], Widened(dryR[i]));
  }
}

TEST(TonariumHostTool, InfoListsEveryParameterWithLabelAndDisplayText) {
  std::ostringstream out, err;
  int status = vsthost::RunVsthost(
      {"info", FERN_TONARIUM_LIBRARY, "--set", "A4 Gain=0.75", "--set", "G#4 Q=0"}, out, err);
  ASSERT_EQ(status, 0) << err.str();

  std::istringstream lines(out.str());
  std::string line;
  while (std::getline(lines, line) && line != "parameters (217)") {
  }
  ASSERT_EQ(line, "parameters (217)") << out.str();
  for (int idx = 0; idx < 217; ++idx) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream fields(line);
    int shownIdx = -1;
    std::string note, kind, label, display;
    fields >> shownIdx;
    EXPECT_EQ(shownIdx, idx) << line;
    if (idx == 0) {
      fields >> kind >> label >> display;
      EXPECT_EQ(kind + " " + label + " " + display, "Gain dB 0") << line;
      continue;
    }
    const bool gain = idx <= 108;
    const int band = gain ? idx - 1 : idx - 109;
    fields >> note >> kind >> label >> display;
    EXPECT_EQ(note + " " + kind, ExpectedBandParamName(band, gain)) << line;
    EXPECT_EQ(label, gain ? "dB" : "Octave") << line;
    std::string expectedDisplay = gain ? (band == 45 ? "6" : "0") : (band == 44 ? "0.1" : "1.0");
    EXPECT_EQ(display, expectedDisplay) << line;
  }
}
