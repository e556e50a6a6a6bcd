/*
 * Connects the tuned-band parameters to an equaliser path of biquad sections. The constructor
 * defines the parameters through TunedBands and then attaches the editor, passing it the path's
 * meter array so the editor can store its two meter control indices there. Each parameter change
 * repaints two controls, recomputes sections from centre frequencies (Tune times each ratio), and
 * resets the output gain. Processing only forwards to the path.
 */
#include "Kettleby.h"

#include "IControl.h"
#include "KettlebyLayout.h"

namespace {

// Band k's centre is Tune times its ratio.
constexpr double kRatios[TunedBands::kBands] = {1,  1.5, 2,  3,  4,  6,  8,   12,
                                                16, 24,  32, 48, 64, 96, 128, 192};
// Repainted on every parameter change: the background and the knob of band 13.
constexpr int kBackgroundControl = 0;
constexpr int kRepaintedKnobControl = 34;

}  // namespace

Kettleby::Kettleby(audioMasterCallback hostCallback)
    : IPlugVST(hostCallback, kNumParams, "1-1 2-2", 6, "Kettleby", "", "fernhollow", 0x10000,
               VstFourCC('K', 't', 'b', 'y'), VstFourCC('f', 'h', 'l', 'w'), 0, false, false,
               false) {
  // The parameters are defined before the editor is built, because its controls are created with
  // parameter indices.
  TunedBands::DefineParams(*this);
  AttachEditor(BuildKettlebyEditor(*this, mPath.Meter().control));
}

Kettleby::~Kettleby() = default;

void Kettleby::ParamChanged(int idx) {
  if (IGraphics* editor = Editor()) {
    if (IControl* background = editor->Control(kBackgroundControl)) background->MarkDirty();
    if (IControl* knob = editor->Control(kRepaintedKnobControl)) knob->MarkDirty();
  }
  // The centre frequencies are computed again from Tune on every change, and idx is passed along
  // with them.
  mPath.RecomputeAfterChange(*this, idx, TunedBands::CentreHz(*this, kRatios));
  // The gain is set here on each change, not for each block.
  mPath.SetOutputGain(Param(TunedBands::kGain)->DbToAmplitude());
}

// A reset recomputes every section from the current centres.
void Kettleby::ResetState() { mPath.RecomputeSections(*this, TunedBands::CentreHz(*this, kRatios)); }

void Kettleby::ProcessBlock(double** inputs, double** outputs, int frames) {
  mPath.ProcessBlock(*this, inputs, outputs, frames);
}

bool Kettleby::ProcessFloatBlock(float** inputs, float** outputs, int frames, FloatWrite write) {
  mPath.ProcessBlock(*this, inputs, outputs, frames, write);
  // The float path always reports that it handled the block.
  return true;
}
