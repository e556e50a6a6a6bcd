// The harmonic-series equaliser: sixteen peaking bands per channel at 1, 1.5
// and 2 to 15 times a tunable fundamental, an output gain and a stereo peak
// meter. Its sections never bypass, so every band filters even at 0 dB.
#pragma once

#include "BiquadBank.h"
#include "IPlugEqStage.h"
#include "IPlugTunedBands.h"
#include "IPlugVST.h"

class Harmonard : public IPlugVST {
 public:
  static constexpr int kBands = IPlugTunedBands::kBands;
  enum Params {
    kGain = IPlugTunedBands::kGain,
    kBandGain1 = IPlugTunedBands::kBandGain1,
    kTune = IPlugTunedBands::kTune,
    kBandQ1 = IPlugTunedBands::kBandQ1,
    kNumParams = 34
  };

  explicit Harmonard(audioMasterCallback hostCallback);
  ~Harmonard() override;

  void ResetState() override;
  void ParamChanged(int idx) override;
  void ProcessBlock(double** inputs, double** outputs, int frames) override;

  const BiquadBank<PlainBiquadSection>& Sections() const { return mSections; }
  const IPlugStereoMeter& Meter() const { return mMeter; }

 private:
  void RecomputeSections();

  BiquadBank<PlainBiquadSection> mSections{kBands, 2};
  IPlugStereoMeter mMeter;
  double mSampleRate = 0.0;
  double mOutputGain = 1.0;
};
