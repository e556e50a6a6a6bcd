#include "Harmonard.h"

#include <cstdio>

namespace {

// Band k's centre is Tune times its ratio.
constexpr double kRatios[Harmonard::kBands] = {1, 1.5, 2,  3,  4,  5,  6,  7,
                                               8, 9,   10, 11, 12, 13, 14, 15};

}  // namespace

Harmonard::Harmonard(audioMasterCallback hostCallback)
    : IPlugVST(hostCallback, kNumParams, "1-1 2-2", 6, "Harmonard", "", "fernhollow", 0x10000,
               VstFourCC('h', 'm', 'n', 'd'), VstFourCC('f', 'h', 'l', 'w'), 0, false, false,
               false) {
  Param(kGain)->DefineDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
  Param(kTune)->DefineDouble("Tune", 50.0, 20.0, 80.0, 0.1, "Hz");
  char name[32];
  for (int k = 0; k < kBands; ++k) {
    std::snprintf(name, sizeof name, "Band %d Gain", k + 1);
    Param(kBandGain1 + k)->DefineDouble(name, 0.0, -12.0, 12.0, 1.0, "dB");
  }
  for (int k = 0; k < kBands; ++k) {
    std::snprintf(name, sizeof name, "Band %d Q", k + 1);
    Param(kBandQ1 + k)->DefineDouble(name, 1.0, 0.1, 4.0, 0.1, "Octave");
  }
}

Harmonard::~Harmonard() = default;

void Harmonard::RecomputeSections() {
  mSampleRate = SampleRate();
  // Values a host set outside a range are clamped here, so no section can be
  // computed unstable.
  const double tune = Param(kTune)->ClampedValue();
  for (int k = 0; k < kBands; ++k) {
    mSections.SetPeaking(k, tune * kRatios[k], mSampleRate, Param(kBandQ1 + k)->ClampedValue(),
                         Param(kBandGain1 + k)->ClampedValue());
  }
}

// Touches no editor control: nothing of this editor repaints on a change.
void Harmonard::ParamChanged(int) {
  RecomputeSections();
  mOutputGain = Param(kGain)->DbToAmplitude();
}

void Harmonard::ResetState() { RecomputeSections(); }

void Harmonard::ProcessBlock(double** inputs, double** outputs, int frames) {
  double peaks[2];
  RunEqChannels(mSections, inputs, outputs, frames, mOutputGain, peaks);
  mMeter.Update(peaks);
  mMeter.Send(Editor());
}
