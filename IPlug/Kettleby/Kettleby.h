// The drum equaliser: sixteen peaking bands per channel at fixed multiples of
// a tunable fundamental, an output gain and a stereo peak meter.
#pragma once

#include "BiquadBank.h"
#include "IPlugEqStage.h"
#include "IPlugTunedBands.h"
#include "IPlugVST.h"

class Kettleby : public IPlugVST {
 public:
  static constexpr int kBands = IPlugTunedBands::kBands;
  enum Params {
    kGain = IPlugTunedBands::kGain,
    kBandGain1 = IPlugTunedBands::kBandGain1,
    kTune = IPlugTunedBands::kTune,
    kBandQ1 = IPlugTunedBands::kBandQ1,
    kNumParams = 35
  };

  explicit Kettleby(audioMasterCallback hostCallback);
  ~Kettleby() override;

  void ResetState() override;
  void ParamChanged(int idx) override;
  void ProcessBlock(double** inputs, double** outputs, int frames) override;

  const BiquadBank<BiquadSection>& Sections() const { return mSections; }
  const IPlugStereoMeter& Meter() const { return mMeter; }

 private:
  void RecomputeSections();

  BiquadBank<BiquadSection> mSections{kBands, 2};
  IPlugStereoMeter mMeter;
  double mOutputGain = 1.0;
  double mSampleRate = 0.0;
};
