/*
 * Defines the output gain and Tune first, then the sixteen band gains in whole-dB steps and the
 * sixteen bandwidths, named "Band 1 Gain" to "Band 16 Q".
 */
#include "TunedBands.h"

#include <cstdio>

void TunedBands::DefineParams(IPlugBase& plug) {
  plug.Param(kGain)->DefineDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
  plug.Param(kTune)->DefineDouble("Tune", 50.0, 20.0, 80.0, 0.1, "Hz");
  char name[32];
  for (int k = 0; k < kBands; ++k) {
    std::snprintf(name, sizeof name, "Band %d Gain", k + 1);
    plug.Param(kBandGain1 + k)->DefineDouble(name, 0.0, -12.0, 12.0, 1.0, "dB");
  }
  for (int k = 0; k < kBands; ++k) {
    std::snprintf(name, sizeof name, "Band %d Q", k + 1);
    plug.Param(kBandQ1 + k)->DefineDouble(name, 1.0, 0.1, 4.0, 0.1, "Octave");
  }
}
