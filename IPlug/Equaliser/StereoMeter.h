// The left and right meter of an equaliser: smoothed block peaks as linear
// amplitudes, sent to their editor controls once per block.
#pragma once

#include "IGraphics.h"

struct StereoMeter {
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

  // Audio thread: only sets the controls' values, no lock of the editor's.
  void Send(IGraphics* editor) const {
    if (!editor) return;
    editor->SetControlValueFromPlug(control[0], level[0]);
    editor->SetControlValueFromPlug(control[1], level[1]);
  }
};
