#include "Kettleby.h"

#include <cstdio>

namespace {

// Band k's centre is Tune times its ratio.
constexpr double kRatios[Kettleby::kBands] = {1,  1.5, 2,  3,  4,  6,  8,   12,
                                              16, 24,  32, 48, 64, 96, 128, 192};
// Repainted on every parameter change: the background and the knob of band 13.
constexpr int kBackgroundControl = 0;
constexpr int kRepaintedKnobControl = 34;

}  // namespace

Kettleby::Kettleby(audioMasterCallback hostCallback)
    : IPlugVST(hostCallback, kNumParams, "1-1 2-2", 6, "Kettleby", "", "fernhollow", 0x10000,
               VstFourCC('K', 't', 'b', 'y'), VstFourCC('f', 'h', 'l', 'w'), 0, false, false,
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

Kettleby::~Kettleby() = default;

void Kettleby::RecomputeSections() {
  mSampleRate = SampleRate();
  // Values a host set outside a range are clamped here, so no section can be
  // computed unstable.
  const double tune = Param(kTune)->ClampedValue();
  for (int k = 0; k < kBands; ++k) {
    mSections.SetPeaking(k, tune * kRatios[k], mSampleRate, Param(kBandQ1 + k)->ClampedValue(),
                         Param(kBandGain1 + k)->ClampedValue());
  }
}

void Kettleby::ParamChanged(int) {
  if (IGraphics* editor = Editor()) {
    if (IControl* background = editor->Control(kBackgroundControl)) background->MarkDirty();
    if (IControl* knob = editor->Control(kRepaintedKnobControl)) knob->MarkDirty();
  }
  RecomputeSections();
  mOutputGain = Param(kGain)->DbToAmplitude();
}

void Kettleby::ResetState() { RecomputeSections(); }

void Kettleby::ProcessBlock(double** inputs, double** outputs, int frames) {
  double peaks[2];
  RunEqChannels(mSections, inputs, outputs, frames, mOutputGain, peaks);
  mMeter.Update(peaks);
  mMeter.Send(Editor());
}
