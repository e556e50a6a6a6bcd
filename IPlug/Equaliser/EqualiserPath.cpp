#include "EqualiserPath.h"

template <class Section>
EqualiserPath<Section>::EqualiserPath(int bands, int bandGain1, int bandQ1)
    : mSections(bands, 2), mBandGain1(bandGain1), mBandQ1(bandQ1) {}

template <class Section>
void EqualiserPath<Section>::ProcessBlock(IPlugBase& plug, double** inputs, double** outputs, int frames) {
  IPLUG_ASSERT_LOCK_HELD(plug.Lock());
  double peaks[2];
  mSections.ProcessStereo(inputs, outputs, frames, mOutputGain, peaks);
  mMeter.Update(peaks);
  mMeter.Send(plug.Editor());
}

template class EqualiserPath<BiquadSection>;
template class EqualiserPath<PlainBiquadSection>;
