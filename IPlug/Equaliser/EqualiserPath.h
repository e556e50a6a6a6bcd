// The audio path the equalisers share: a bank of peaking bands per channel,
// the output gain and the stereo meter. Each plug-in holds one by value and
// calls it from its hooks, with the plug-in's instance lock held (checked in
// debug and sanitizer builds).
#pragma once

#include "BiquadBank.h"
#include "IPlugBase.h"
#include "StereoMeter.h"

template <class Section>
class EqualiserPath {
 public:
  // Band n's gain in dB is parameter bandGain1 + n, its bandwidth in octaves
  // parameter bandQ1 + n.
  EqualiserPath(int bands, int bandGain1, int bandQ1);

  // Band n of both channels at centreHz(n) and the plug-in's sample rate.
  // Gains and bandwidths a host set outside their ranges are clamped here,
  // so that no section can be computed unstable.
  template <class CentreHz>
  void RecomputeSections(IPlugBase& plug, CentreHz centreHz) {
    IPLUG_ASSERT_LOCK_HELD(plug.Lock());
    const double sampleRate = plug.SampleRate();
    for (int n = 0; n < mSections.Bands(); ++n) {
      mSections.SetPeaking(n, centreHz(n), sampleRate, plug.Param(mBandQ1 + n)->ClampedValue(),
                           plug.Param(mBandGain1 + n)->ClampedValue());
    }
  }

  // The gain, as a linear amplitude, of the blocks from now on.
  void SetOutputGain(double amplitude) { mOutputGain = amplitude; }

  // Audio thread: channels 0 and 1 through their cascades and the output
  // gain, then the meters' ballistics, sent to the plug-in's editor if it
  // has one.
  void ProcessBlock(IPlugBase& plug, double** inputs, double** outputs, int frames);
  // The same straight on the host's single-precision buffers, each output
  // exactly as the base's scratch path around ProcessBlock would give it.
  void ProcessBlock(IPlugBase& plug, float** inputs, float** outputs, int frames, IPlugBase::FloatWrite write);

  const BiquadBank<Section>& Sections() const { return mSections; }
  const StereoMeter& Meter() const { return mMeter; }
  StereoMeter& Meter() { return mMeter; }

 private:
  void ShowPeaks(IPlugBase& plug, const double peaks[2]);

  BiquadBank<Section> mSections;
  StereoMeter mMeter;
  double mOutputGain = 1.0;
  int mBandGain1;
  int mBandQ1;
};

extern template class EqualiserPath<BiquadSection>;
extern template class EqualiserPath<PlainBiquadSection>;
