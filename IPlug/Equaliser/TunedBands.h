// The parameters and band centres that Kettleby and Harmonard share: sixteen
// peaking bands at fixed multiples of a tunable fundamental. Index 0 is the
// output gain, 1 to 16 the band gains, 17 "Tune", 18 to 33 the bandwidths in
// octaves.
#pragma once

#include "IPlugBase.h"

struct TunedBands {
  static constexpr int kBands = 16;
  enum Params { kGain = 0, kBandGain1 = 1, kTune = 17, kBandQ1 = 18 };

  // Defines indices 0 to 33, in the order 0, 17, 1 to 16, 18 to 33.
  static void DefineParams(IPlugBase& plug);

  // Band k's centre in Hz for the path: Tune x ratios[k], Tune clamped into
  // its range as it stands now (a change of it moves every band); lock held.
  static auto CentreHz(IPlugBase& plug, const double (&ratios)[kBands]) {
    const double tune = plug.Param(kTune)->ClampedValue();
    return [tune, &ratios](int k) { return tune * ratios[k]; };
  }
};
