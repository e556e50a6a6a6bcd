// The bank settings the benchmarks run: the three plug-ins' shapes at 48 kHz.
#pragma once

#include <string>
#include <vector>

#include "BiquadBank.h"

constexpr double kBenchRate = 48000.0;

struct BandSetting {
  double frequency, octaves, gain;
};

// One of: "tonarium" (108 bands, all active, gains +-1..12 dB, bandwidths
// 0.1..4 octaves), "tonarium_defaults" (108 bands at 0 dB, all bypassed),
// "tonarium_4_active" (108 bands, 4 of them active), "kettleby" (16 active
// bands) and "harmonard" (16 bands, plain sections).
std::vector<BandSetting> BenchBands(const std::string& scenario);
bool BenchUsesPlainSections(const std::string& scenario);

template <class Section>
void ApplyBands(BiquadBank<Section>& bank, const std::vector<BandSetting>& bands) {
  for (int band = 0; band < static_cast<int>(bands.size()); ++band)
    bank.SetPeaking(band, bands[band].frequency, kBenchRate, bands[band].octaves, bands[band].gain);
}

// Gaussian noise, sigma 0.25, fixed seed.
std::vector<double> BenchNoise(int frames);
