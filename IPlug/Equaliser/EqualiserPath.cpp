#include "EqualiserPath.h"

template <class Section>
EqualiserPath<Section>::EqualiserPath(int bands, int bandGain1, int bandQ1)
    : mSections(bands, 2), mBandGain1(bandGain1), mBandQ1(bandQ1) {}

template <class Section>
void EqualiserPath<Section>::ProcessBlock(double** inputs, double** outputs, int frames, IGraphics* editor) {
  double peaks[2];
  mSections.ProcessStereo(inputs, outputs, frames, mOutputGain, peaks);
  mMeter.Update(peaks);
  mMeter.Send(editor);
}

template class EqualiserPath<BiquadSection>;
template class EqualiserPath<PlainBiquadSection>;
