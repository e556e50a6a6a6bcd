/*
 * Builds the band settings for each benchmark scenario and a fixed noise signal, so every run
 * feeds the banks identical data. Any scenario name other than the two 16-band ones gets the
 * 108-band layout.
 */
#include "BenchBanks.h"

#include <cmath>
#include <random>

namespace {

// Equal-tempered notes from C1 (Tonarium's table rounds these; the exact
// values do not matter for timing).
double Note(int n) { return 440.0 * std::pow(2.0, (n - 45) / 12.0); }

const double kDrumRatios[16] = {1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192};
const double kHarmonicRatios[16] = {1, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

std::vector<BandSetting> BenchBands(const std::string& scenario) {
  std::vector<BandSetting> bands;
  if (scenario == "kettleby" || scenario == "harmonard") {
    const double* ratios = scenario == "kettleby" ? kDrumRatios : kHarmonicRatios;
    for (int k = 0; k < 16; ++k)
      bands.push_back({50.0 * ratios[k], 0.5 + 0.25 * (k % 7), (k % 2 ? 1.0 : -1.0) * (3 + k % 10)});
    return bands;
  }
  for (int n = 0; n < 108; ++n) {
    double gain = (n % 2 ? 1.0 : -1.0) * (1 + n % 12);
    // n % 27 == 13 holds for n 13, 40, 67 and 94, the four bands left active.
    if (scenario == "tonarium_defaults" || (scenario == "tonarium_4_active" && n % 27 != 13)) gain = 0.0;
    // Bandwidth runs 0.1 to 4.0 octaves: n 13 gives 91 % 40 = 11, so 1.2. Note(45) is 440 Hz.
    bands.push_back({Note(n), 0.1 + 0.1 * (n * 7 % 40), gain});
  }
  return bands;
}

bool BenchUsesPlainSections(const std::string& scenario) { return scenario == "harmonard"; }

std::vector<double> BenchNoise(int frames) {
  // A fixed seed gives the same sequence each run.
  std::mt19937 random(2024);
  std::normal_distribution<double> gauss(0.0, 0.25);
  std::vector<double> noise(frames);
  for (double& v : noise) v = gauss(random);
  return noise;
}
