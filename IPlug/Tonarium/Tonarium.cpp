/*
 * Ties 108 per-semitone bands to an equaliser path. The constructor defines one output gain and
 * then a gain and a bandwidth for each band, named from TonariumTables. It then attaches the
 * editor, which stores its meter indices in the path's meter array. The centre frequencies come
 * straight from the stored table. Parameter changes recompute sections, while the output gain is
 * read again on each block.
 */
#include "Tonarium.h"

#include "IControl.h"
#include "TonariumLayout.h"

namespace {

// Repainted on every parameter change: the background, which covers the window.
constexpr int kBackgroundControl = 0;

// Passed to the path as the function that gives band n's centre frequency.
double BandHz(int n) { return kTonariumBandHz[n]; }

}  // namespace

Tonarium::Tonarium(audioMasterCallback hostCallback)
    : IPlugVST(hostCallback, kNumParams, "1-1 2-2", 6, "Tonarium", "", "fernhollow", 0x10000,
               VstFourCC('t', 'n', 'r', 'm'), VstFourCC('f', 'h', 'l', 'w'), 0, false, false,
               false) {
  // The output gain moves in 0.1 dB steps, the band gains in whole decibels.
  Param(kGain)->DefineDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
  for (int n = 0; n < kBands; ++n) {
    Param(kBandGain1 + n)->DefineDouble(kTonariumGainNames[n], 0.0, -12.0, 12.0, 1.0, "dB");
  }
  for (int n = 0; n < kBands; ++n) {
    // Bandwidths run from 0.1 to 4 octaves, starting at 1.
    Param(kBandQ1 + n)->DefineDouble(kTonariumQNames[n], 1.0, 0.1, 4.0, 0.1, "Octave");
  }
  AttachEditor(BuildTonariumEditor(*this, mPath.Meter().control));
}

Tonarium::~Tonarium() = default;

void Tonarium::ParamChanged(int idx) {
  if (IGraphics* editor = Editor()) {
    if (IControl* background = editor->Control(kBackgroundControl)) background->MarkDirty();
  }
  // Only the background is marked for repaint.
  mPath.RecomputeAfterChange(*this, idx, BandHz);
}

void Tonarium::ResetState() { mPath.RecomputeSections(*this, BandHz); }

void Tonarium::ProcessBlock(double** inputs, double** outputs, int frames) {
  mPath.SetOutputGain(Param(kGain)->DbToAmplitude());
  mPath.ProcessBlock(*this, inputs, outputs, frames);
}

bool Tonarium::ProcessFloatBlock(float** inputs, float** outputs, int frames, FloatWrite write) {
  // The float path sets the gain the same way as the double path and always reports success.
  mPath.SetOutputGain(Param(kGain)->DbToAmplitude());
  mPath.ProcessBlock(*this, inputs, outputs, frames, write);
  return true;
}
