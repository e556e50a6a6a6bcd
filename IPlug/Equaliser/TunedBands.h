// The parameters and band centres that Kettleby and Harmonard share: sixteen
// peaking bands at fixed multiples of a tunable fundamental. Index 0 is the
// output gain, 1 to 16 the band gains, 17 "Tune", 18 to 33 the bandwidths in
// octaves.
#pragma once

#include "EqualiserPath.h"
#include "IPlugBase.h"

struct TunedBands {
  static constexpr int kBands = 16;
  enum Params { kGain = 0, kBandGain1 = 1, kTune = 17, kBandQ1 = 18 };

  // Defines indices 0 to 33, in the order 0, 17, 1 to 16, 18 to 33.
  static void DefineParams(IPlugBase& plug);

  // Band k at Tune x ratios[k], Tune clamped into its range; lock held.
  template <class Section>
  static void RecomputeSections(EqualiserPath<Section>& path, IPlugBase& plug,
                                const double (&ratios)[kBands]) {
    const double tune = plug.Param(kTune)->ClampedValue();
    path.RecomputeSections(plug, [&](int k) { return tune * ratios[k]; });
  }
  // The same after parameter `changed` moved (Tune moves every band).
  template <class Section>
  static void RecomputeAfterChange(EqualiserPath<Section>& path, IPlugBase& plug, int changed,
                                   const double (&ratios)[kBands]) {
    const double tune = plug.Param(kTune)->ClampedValue();
    path.RecomputeAfterChange(plug, changed, [&](int k) { return tune * ratios[k]; });
  }
};
