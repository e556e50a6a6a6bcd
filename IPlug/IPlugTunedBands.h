// The parameters and bands that Kettleby and Harmonard share: sixteen peaking
// bands at fixed multiples of a tunable fundamental. Index 0 is the output
// gain, 1 to 16 the band gains, 17 "Tune", 18 to 33 the bandwidths in octaves.
#pragma once

#include "BiquadBank.h"
#include "IPlugBase.h"

struct IPlugTunedBands {
  static constexpr int kBands = 16;
  enum Params { kGain = 0, kBandGain1 = 1, kTune = 17, kBandQ1 = 18 };

  // Defines indices 0 to 33, in the order 0, 17, 1 to 16, 18 to 33.
  static void DefineParams(IPlugBase& plug);

  // Band k at Tune x ratios[k], both channels; lock held. Tune, gains and
  // bandwidths a host set outside their ranges are clamped here, so that no
  // section can be computed unstable.
  template <class Section>
  static void Compute(BiquadBank<Section>& bank, IPlugBase& plug, const double (&ratios)[kBands],
                      double sampleRate) {
    const double tune = plug.Param(kTune)->ClampedValue();
    for (int k = 0; k < kBands; ++k) {
      bank.SetPeaking(k, tune * ratios[k], sampleRate, plug.Param(kBandQ1 + k)->ClampedValue(),
                      plug.Param(kBandGain1 + k)->ClampedValue());
    }
  }
};
