// The chromatic equaliser: one peaking band on every semitone from C1 to B9
// per channel, an output gain and a stereo peak meter.
#pragma once

#include "EqualiserPath.h"
#include "IPlugVST.h"
#include "TonariumTables.h"

class Tonarium : public IPlugVST {
 public:
  static constexpr int kBands = kTonariumBands;
  // Band n's gain is parameter kBandGain1 + n, its bandwidth kBandQ1 + n.
  enum Params { kGain = 0, kBandGain1 = 1, kBandQ1 = 109, kNumParams = 217 };

  explicit Tonarium(audioMasterCallback hostCallback);
  ~Tonarium() override;

  void ResetState() override;
  void ParamChanged(int idx) override;
  // Both read the gain parameter afresh for every block.
  void ProcessBlock(double** inputs, double** outputs, int frames) override;
  bool ProcessFloatBlock(float** inputs, float** outputs, int frames, FloatWrite write) override;

  const EqualiserPath<BiquadSection>& Path() const { return mPath; }

 private:
  EqualiserPath<BiquadSection> mPath{kBands, kBandGain1, kBandQ1};
};
