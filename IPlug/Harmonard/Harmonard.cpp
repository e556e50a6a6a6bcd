/*
 * Wires the harmonic equaliser to the VST shell. The constructor defines the tuned-band parameters
 * and attaches an editor that writes its two meter indices into the path's meter. A parameter
 * change recomputes the affected bands and rereads the output gain, a reset recomputes every band,
 * and both block hooks hand the buffers straight to the shared path.
 */
#include "Harmonard.h"

#include "IControl.h"
#include "HarmonardLayout.h"

namespace {

// Band k's centre is Tune times its ratio.
constexpr double kRatios[TunedBands::kBands] = {1, 1.5, 2,  3,  4,  5,  6,  7,
                                                8, 9,   10, 11, 12, 13, 14, 15};

}  // namespace

Harmonard::Harmonard(audioMasterCallback hostCallback)
    : IPlugVST(hostCallback, kNumParams, "1-1 2-2", 6, "Harmonard", "", "fernhollow", 0x10000,
               VstFourCC('h', 'm', 'n', 'd'), VstFourCC('f', 'h', 'l', 'w'), 0, false, false,
               false) {
  TunedBands::DefineParams(*this);
  AttachEditor(BuildHarmonardEditor(*this, mPath.Meter().control));
}

Harmonard::~Harmonard() = default;

// Touches no editor control: nothing of this editor repaints on a change.
void Harmonard::ParamChanged(int idx) {
  mPath.RecomputeAfterChange(*this, idx, TunedBands::CentreHz(*this, kRatios));
  // This runs on every change, not only for kGain, so the gain is also current after a state
  // load's last notification.
  mPath.SetOutputGain(Param(TunedBands::kGain)->DbToAmplitude());
}

// A full pass at the current sample rate, which also records that rate so that later
// single-parameter changes can recompute just one band.
void Harmonard::ResetState() { mPath.RecomputeSections(*this, TunedBands::CentreHz(*this, kRatios)); }

void Harmonard::ProcessBlock(double** inputs, double** outputs, int frames) {
  mPath.ProcessBlock(*this, inputs, outputs, frames);
}

bool Harmonard::ProcessFloatBlock(float** inputs, float** outputs, int frames, FloatWrite write) {
  mPath.ProcessBlock(*this, inputs, outputs, frames, write);
  return true;
}
