/*
 * Implements the shared equaliser audio path for both section types, which are instantiated at the
 * end to match the header's extern declarations. Both block overloads run the two channels through
 * the section bank with the output gain and collect one peak per channel. They then pass those
 * peaks to the meter, which smooths them and sends them to the editor.
 */
#include "EqualiserPath.h"

template <class Section>
EqualiserPath<Section>::EqualiserPath(int bands, int bandGain1, int bandQ1)
    : mSections(bands, 2), mBandGain1(bandGain1), mBandQ1(bandQ1) {}

template <class Section>
void EqualiserPath<Section>::ProcessBlock(IPlugBase& plug, double** inputs, double** outputs, int frames) {
  IPLUG_ASSERT_LOCK_HELD(plug.Lock());
  double peaks[2];
  mSections.ProcessStereo(inputs, outputs, frames, mOutputGain, peaks);
  ShowPeaks(plug, peaks);
}

template <class Section>
void EqualiserPath<Section>::ProcessBlock(IPlugBase& plug, float** inputs, float** outputs, int frames,
                                          IPlugBase::FloatWrite write) {
  IPLUG_ASSERT_LOCK_HELD(plug.Lock());
  double peaks[2];
  mSections.ProcessStereo(inputs, outputs, frames, mOutputGain,
                          write == IPlugBase::FloatWrite::kAccumulate ? SampleWrite::kAdd : SampleWrite::kReplace,
                          peaks);
  ShowPeaks(plug, peaks);
}

template <class Section>
void EqualiserPath<Section>::ShowPeaks(IPlugBase& plug, const double peaks[2]) {
  // Smoothing comes first, so the editor receives the ballistic level rather than the raw block
  // peak.
  mMeter.Update(peaks);
  mMeter.Send(plug.Editor());
}

template class EqualiserPath<BiquadSection>;
template class EqualiserPath<PlainBiquadSection>;
