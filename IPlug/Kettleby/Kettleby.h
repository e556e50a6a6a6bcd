// The drum equaliser: sixteen peaking bands per channel at fixed multiples of
// a tunable fundamental, an output gain and a stereo peak meter.
#pragma once

#include "EqualiserPath.h"
#include "IPlugVST.h"
#include "TunedBands.h"

class Kettleby : public IPlugVST {
 public:
  // Parameters 0 to 33 are the tuned bands' (TunedBands); 34 is never defined.
  static constexpr int kNumParams = 35;

  explicit Kettleby(audioMasterCallback hostCallback);
  ~Kettleby() override;

  void ResetState() override;
  void ParamChanged(int idx) override;
  void ProcessBlock(double** inputs, double** outputs, int frames) override;
  bool ProcessFloatBlock(float** inputs, float** outputs, int frames, FloatWrite write) override;

  const EqualiserPath<BiquadSection>& Path() const { return mPath; }

 private:
  EqualiserPath<BiquadSection> mPath{TunedBands::kBands, TunedBands::kBandGain1, TunedBands::kBandQ1};
};
