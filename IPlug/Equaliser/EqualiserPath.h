// The audio path the equalisers share: a bank of peaking bands per channel,
// the output gain and the stereo meter. Each plug-in holds one by value and
// calls it from its hooks, with the plug-in's instance lock held (checked in
// debug and sanitizer builds).
#pragma once

#include <limits>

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
    for (int n = 0; n < mSections.Bands(); ++n) RecomputeBand(plug, n, centreHz(n));
    mRecomputedRate = plug.SampleRate();
  }

  // The same sections as RecomputeSections after parameter `changed` moved,
  // but only its band when it is a band's gain or bandwidth: every other
  // band's inputs are as they were. A state load notifies every parameter in
  // turn; it recomputes every band once, at the last parameter.
  template <class CentreHz>
  void RecomputeAfterChange(IPlugBase& plug, int changed, CentreHz centreHz) {
    IPLUG_ASSERT_LOCK_HELD(plug.Lock());
    if (plug.NotifyingAllParams()) {
      if (changed == plug.ParamCount() - 1) RecomputeSections(plug, centreHz);
      return;
    }
    const int band = BandOf(changed);
    // Before the first full pass, or at a rate set without one, other bands
    // may be stale too.
    if (band < 0 || !(plug.SampleRate() == mRecomputedRate)) {
      RecomputeSections(plug, centreHz);
    } else {
      RecomputeBand(plug, band, centreHz(band));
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
  // The band whose gain or bandwidth parameter idx is, or -1.
  int BandOf(int idx) const {
    const int bands = mSections.Bands();
    if (idx >= mBandGain1 && idx < mBandGain1 + bands) return idx - mBandGain1;
    if (idx >= mBandQ1 && idx < mBandQ1 + bands) return idx - mBandQ1;
    return -1;
  }
  void RecomputeBand(IPlugBase& plug, int n, double centreHz) {
    mSections.SetPeaking(n, centreHz, plug.SampleRate(), plug.Param(mBandQ1 + n)->ClampedValue(),
                         plug.Param(mBandGain1 + n)->ClampedValue());
  }

  BiquadBank<Section> mSections;
  StereoMeter mMeter;
  double mOutputGain = 1.0;
  double mRecomputedRate = std::numeric_limits<double>::quiet_NaN();  // of the last full pass
  int mBandGain1;
  int mBandQ1;
};

extern template class EqualiserPath<BiquadSection>;
extern template class EqualiserPath<PlainBiquadSection>;
