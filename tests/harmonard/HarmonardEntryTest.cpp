// Harmonard as a host sees it: the built library, through its exported entry
// point, beside the two equalisers whose sections bypass at 0 dB.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EqSignals.h"
#include "VstHost.h"

using namespace eqprobe;

namespace {

constexpr double kRate = 48000.0;

// Loads the library through its VSTPluginMain entry with a default host identity, then opens it
// and sets 48 kHz, 512-sample blocks and mains on before any audio. A failed load is recorded as a
// non-fatal failure with the loader's error text and returns null, so callers still ASSERT on the
// result.
std::unique_ptr<vsthost::VstInstance> OpenLibrary(const char* path) {
  std::string error;
  auto plug = vsthost::VstInstance::Load(path, vsthost::EntryPoint::VSTPluginMain,
                                         vsthost::HostIdentity{}, &error);
  EXPECT_TRUE(plug) << path << ": " << error;
  if (plug) {
    plug->Open();
    plug->SetSampleRate(kRate);
    plug->SetBlockSize(512);
    plug->SetMains(true);
  }
  return plug;
}

}  // namespace

// No parameter is touched, so each plug-in runs at its defaults.
TEST(HarmonardEntry, AtZeroDecibelsOnlyHarmonardStillFilters) {
  struct Case {
    const char* path;
    bool bypasses;
  } cases[] = {{FERN_KETTLEBY_LIBRARY, true}, {FERN_TONARIUM_LIBRARY, true}, {FERN_HARMONARD_LIBRARY, false}};
  for (const Case& c : cases) {
    auto plug = OpenLibrary(c.path);
    ASSERT_TRUE(plug);
    std::vector<double> left = Noise(4096, 1), right = Noise(4096, 2);
    std::vector<double> dryL = left, dryR = right;
    RunDouble(plug->Effect(), left, right);
    int changed = 0;
    double worst = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
      // Counts samples on either channel that differ from the widened dry input. A bypassing
      // plug-in must count zero; Harmonard must differ somewhere, yet by under 1e-3.
      changed += (left[i] != Widened(dryL[i])) + (right[i] != Widened(dryR[i]));
      worst = std::fmax(worst, std::fabs(left[i] - Widened(dryL[i])));
      worst = std::fmax(worst, std::fabs(right[i] - Widened(dryR[i])));
    }
    // Passes only when "nothing changed" and the case's bypass flag agree.
    EXPECT_EQ(changed == 0, c.bypasses) << c.path;
    EXPECT_LT(worst, 1e-3) << c.path;  // rounding, nothing audible
  }
}

TEST(HarmonardEntry, AtTuneEightyTheBandsSitOnItsHarmonics) {
  const double bandHz[16] = {80,  120, 160, 240, 320, 400,  480,  560,
                             640, 720, 800, 880, 960, 1040, 1120, 1200};
  auto plug = OpenLibrary(FERN_HARMONARD_LIBRARY);
  ASSERT_TRUE(plug);
  // Normalized 1.0 puts Tune at the top of its 20..80 Hz range. The bands then land on 80 times
  // the harmonic ratios, for example band 2 at 120 Hz and band 16 at 1200 Hz.
  plug->SetParameter(plug->FindParameter("Tune"), 1.0f);
  for (int k = 1; k <= 16; ++k) {
    const int gain = plug->FindParameter("Band " + std::to_string(k) + " Gain");
    ASSERT_GE(gain, 0);
    plug->SetParameter(gain, 1.0f);  // +12 dB, one octave wide
    EXPECT_NEAR(SettledSineGainDb(plug->Effect(), bandHz[k - 1], kRate), 12.0, 0.1) << k;
    // Restoring each band before the next means every measurement sees a single boosted section.
    plug->SetParameter(gain, 0.5f);  // back to exactly 0 dB
  }
}
