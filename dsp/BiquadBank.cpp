/*
 * Keeps bands x channels biquad sections in one vector, indexed by band and channel, with a record
 * of each band's last peaking inputs. SetPeaking recomputes coefficients only when those inputs
 * change bit for bit and then invalidates the engine; the Process calls pass the sections to the
 * engine. ProcessReference runs the sections directly, one sample at a time, after getting the
 * channel's history back from the engine.
 */
#include "BiquadBank.h"

#include <cstring>

namespace {

// Inputs are compared by their bits, so 0.0 and -0.0 count as different and a repeated NaN counts
// as unchanged.
std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

template <class Section>
BiquadBank<Section>::BiquadBank(int bands, int channels)
    : bands_(bands),
      channels_(channels),
      sections_(static_cast<size_t>(bands) * channels),
      inputs_(bands),
      engine_(bands, channels) {
  for (Section& s : sections_) s.Clear();
}

template <class Section>
void BiquadBank<Section>::SetPeaking(int band, double frequency, double sampleRate, double octaves, double gainDb) {
  PeakingInputs& last = inputs_[band];
  const std::uint64_t now[4] = {Bits(frequency), Bits(sampleRate), Bits(octaves), Bits(gainDb)};
  // Repeating the same inputs leaves coefficients and engine state untouched.
  if (last.set && std::memcmp(last.bits, now, sizeof now) == 0) return;
  std::memcpy(last.bits, now, sizeof now);
  last.set = true;
  for (int ch = 0; ch < channels_; ++ch)
    sections_[Index(band, ch)].ComputeCoefficients(Peaking, frequency, sampleRate, octaves, gainDb, true);
  engine_.Invalidate();
}

template <class Section>
void BiquadBank<Section>::Process(int channel, const double* in, double* out, int frames) {
  engine_.Process(sections_.data(), channel, in, out, frames);
}

template <class Section>
void BiquadBank<Section>::ProcessStereo(const double* const in[2], double* const out[2], int frames, double gain,
                                        double peaks[2]) {
  engine_.ProcessStereo(sections_.data(), in, out, frames, gain, peaks);
}

template <class Section>
void BiquadBank<Section>::ProcessStereo(const float* const in[2], float* const out[2], int frames, double gain,
                                        SampleWrite write, double peaks[2]) {
  engine_.ProcessStereo(sections_.data(), in, out, frames, gain, write, peaks);
}

template <class Section>
void BiquadBank<Section>::ProcessReference(int channel, const double* in, double* out, int frames) {
  engine_.Release(sections_.data(), channel);
  Section* cascade = &sections_[Index(0, channel)];
  for (int i = 0; i < frames; ++i) {
    float v = static_cast<float>(in[i]);
    // The cascade runs from the last band to the first, in float precision.
    for (int band = bands_ - 1; band >= 0; --band) v = cascade[band].ProcessSample(v);
    out[i] = static_cast<double>(v);
  }
  // Hands each band's history back after the direct run.
  for (int band = 0; band < bands_; ++band) cascade[band].RecoverHistory();
}

template <class Section>
Section BiquadBank<Section>::SectionAt(int band, int channel) const {
  // A copy of the section whose history comes from the engine.
  Section s = sections_[Index(band, channel)];
  engine_.CopyHistory(band, channel, s);
  return s;
}

// The definitions live in this file, so these two section types are instantiated here.
template class BiquadBank<BiquadSection>;
template class BiquadBank<PlainBiquadSection>;
