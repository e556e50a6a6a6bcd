// The harmonic-series equaliser: sixteen peaking bands per channel at 1, 1.5
// and 2 to 15 times a tunable fundamental, an output gain and a stereo peak
// meter. Its sections never bypass, so every band filters even at 0 dB.
#pragma once

#include "EqualiserPath.h"
#include "IPlugVST.h"
#include "TunedBands.h"

class Harmonard : public IPlugVST {
 public:
  // Parameters 0 to 33, all the tuned bands' (TunedBands).
  static constexpr int kNumParams = 34;

  explicit Harmonard(audioMasterCallback hostCallback);
  ~Harmonard() override;

  void ResetState() override;
  void ParamChanged(int idx) override;
  void ProcessBlock(double** inputs, double** outputs, int frames) override;
  bool ProcessFloatBlock(float** inputs, float** outputs, int frames, FloatWrite write) override;

  const EqualiserPath<PlainBiquadSection>& Path() const { return mPath; }

 private:
  EqualiserPath<PlainBiquadSection> mPath{TunedBands::kBands, TunedBands::kBandGain1, TunedBands::kBandQ1};
};
