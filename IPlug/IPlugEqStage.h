// What the three equalisers do after their parameters: two channels through
// their cascades, the output gain, the block peaks and the meters' ballistics.
#pragma once

#include "BiquadBank.h"
#include "IGraphics.h"

// Runs channels 0 and 1 through their cascades, scales them by gain and
// answers each channel's block peak (0 for an empty block).
template <class Section>
void RunEqChannels(BiquadBank<Section>& bank, double** inputs, double** outputs, int frames,
                   double gain, double peaks[2]) {
  bank.ProcessStereo(inputs, outputs, frames, gain, peaks);
}

// The left and right meter: smoothed peaks as linear amplitudes, sent to their
// editor controls once per block.
struct IPlugStereoMeter {
  double level[2] = {0.0, 0.0};
  int control[2] = {-1, -1};  // set when the editor's meters are attached

  // Rises 10 % of the way to a peak at or above the level, falls 1 % towards
  // a lower one.
  void Update(const double peaks[2]) {
    for (int ch = 0; ch < 2; ++ch) {
      double c = level[ch] > peaks[ch] ? 0.01 : 0.1;
      level[ch] = peaks[ch] * c + level[ch] * (1.0 - c);
    }
  }

  void Send(IGraphics* editor) const {
    if (!editor) return;
    editor->SetControlValueFromPlug(control[0], level[0]);
    editor->SetControlValueFromPlug(control[1], level[1]);
  }
};
