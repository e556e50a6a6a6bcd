// What the plug-in does to sound, the same held in-process and as its built
// library: a band lifts a sine at its frequency by its gain, in the double
// and the single-precision callback alike and equally in both channels;
// at 0 dB the input passes.
#include <cmath>
#include <string>
#include <vector>

#include "EqSignals.h"
#include "PluginSides.h"

namespace {

using namespace eqprobe;

constexpr double kRate = 48000.0;

struct Setting {
  std::string param;
  float normalized;
};

// The settled gain of a sine at hz, after the settings, lies in [lowDb, highDb].
struct BandCase {
  const char* plugin;
  std::vector<Setting> settings;
  double hz;
  double lowDb, highDb;
};

std::vector<BandCase> BandCases() {
  std::vector<BandCase> cases = {
      // +6 dB, one octave wide; three octaves away the boost has all but gone.
      {"Tonarium", {{"A4 Gain", 0.75f}}, 440.0, 5.95, 6.05},
      {"Tonarium", {{"A4 Gain", 0.75f}}, 55.0, -0.1, 0.1},
      // "Gs4 Gain" and "G#4 Q" shape one band, at 415 Hz: 0.1 octave wide it
      // leaves two semitones down alone, 4 octaves wide it lifts them too.
      {"Tonarium", {{"Gs4 Gain", 1.0f}, {"G#4 Q", 0.0f}}, 415.0, 11.9, 12.1},
      {"Tonarium", {{"Gs4 Gain", 1.0f}, {"G#4 Q", 0.0f}}, 370.0, -0.1, 2.0},
      {"Tonarium", {{"Gs4 Gain", 1.0f}, {"G#4 Q", 1.0f}}, 370.0, 10.0, 12.1},
      {"Kettleby", {{"Band 9 Gain", 1.0f}}, 800.0, 11.9, 12.1},
  };
  // At a tune of 80 Hz each band sits on its harmonic.
  const double ratios[16] = {1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int k = 1; k <= 16; ++k) {
    cases.push_back({"Harmonard", {{"Tune", 1.0f}, {"Band " + std::to_string(k) + " Gain", 1.0f}},
                     80.0 * ratios[k - 1], 11.9, 12.1});
  }
  return cases;
}

class Sound : public ::testing::TestWithParam<Side> {};

TEST_P(Sound, BandLiftsASineAtItsFrequencyEquallyInBothChannelsAndCallbacks) {
  int tested = 0;
  for (const BandCase& c : BandCases()) {
    if (std::string(c.plugin) != ThisPlugin().name) continue;
    std::unique_ptr<vsthost::VstInstance> plugin = OpenResumedOn(GetParam());
    ASSERT_TRUE(plugin);
    std::string settings;
    for (const Setting& s : c.settings) {
      const int idx = plugin->FindParameter(s.param);
      ASSERT_GE(idx, 0) << s.param;
      plugin->SetParameter(idx, s.normalized);
      settings += s.param + "=" + std::to_string(s.normalized) + " ";
    }
    SCOPED_TRACE(settings + "at " + std::to_string(c.hz) + " Hz");
    const struct {
      const char* name;
      BlockRunner run;
    } callbacks[] = {{"double", RunDouble}, {"float", RunFloat}};
    for (const auto& callback : callbacks) {
      bool identical = false;
      const double gain = SettledSineGainDb(plugin->Effect(), c.hz, kRate, &identical, callback.run);
      EXPECT_GE(gain, c.lowDb) << callback.name;
      EXPECT_LE(gain, c.highDb) << callback.name;
      EXPECT_TRUE(identical) << callback.name;
    }
    ++tested;
  }
  EXPECT_GT(tested, 0);
}

// Kettleby's and Tonarium's sections bypass at 0 dB: the input comes back
// rounded to single precision, to the bit. Harmonard's still filter, with
// rounding some 60 dB down.
TEST_P(Sound, AtZeroDecibelsTheInputPasses) {
  const bool bypasses = std::string(ThisPlugin().name) != "Harmonard";
  std::unique_ptr<vsthost::VstInstance> plugin = OpenResumedOn(GetParam());
  ASSERT_TRUE(plugin);
  plugin->SetParameter(1, 0.5f);  // a band set to exactly 0 dB, not only left there
  std::vector<double> left = Noise(4096, 1), right = Noise(4096, 2);
  const std::vector<double> dryL = left, dryR = right;
  RunDouble(plugin->Effect(), left, right);
  int changed = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    ASSERT_NEAR(left[i], Widened(dryL[i]), 1e-3) << i;
    ASSERT_NEAR(right[i], Widened(dryR[i]), 1e-3) << i;
    changed += (left[i] != Widened(dryL[i])) + (right[i] != Widened(dryR[i]));
  }
  EXPECT_EQ(changed == 0, bypasses) << changed << " samples changed";
}

INSTANTIATE_TEST_SUITE_P(Sides, Sound, BothSides(), SideName);

}  // namespace
