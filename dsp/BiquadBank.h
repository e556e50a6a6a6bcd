// A bank of peaking sections: `bands` per channel, one cascade per channel that
// runs from the highest band index down to band 0. Not thread-safe: the owner
// serialises all calls (the plug-ins hold their instance lock).
#pragma once

#include <cstdint>
#include <vector>

#include "BiquadSection.h"
#include "CascadeEngine.h"

template <class Section>
class BiquadBank {
 public:
  // The only place that allocates; every section starts cleared.
  BiquadBank(int bands, int channels);

  int Bands() const { return bands_; }
  int Channels() const { return channels_; }

  // Peaking with the bandwidth in octaves, for that band on every channel.
  // Recomputes only when one of the four inputs differs bit for bit from the
  // last call for this band, so the coefficients always equal a fresh
  // recompute (a NaN repeated is no change, -0 after +0 is one).
  void SetPeaking(int band, double frequency, double sampleRate, double octaves, double gainDb);

  // out[i] = double(cascade(float(in[i]))); out may equal in; any frames >= 0.
  // Bit-identical to ProcessReference on every instruction-set path, but
  // bypassed sections cost nothing. A block that leaves an infinity or a NaN
  // in a section's history ends by clearing that history (RecoverHistory), so
  // one bad input sample does not silence the channel for good. Audio
  // thread: no allocation.
  void Process(int channel, const double* in, double* out, int frames);
  // Channels 0 and 1 (the bank needs both) as Process would run them, but
  // side by side, then out[c][i] *= gain in double precision; peaks[c]
  // becomes the largest |out[c][i]| of the block (NaNs never count, 0 for no
  // frames). out[c] may equal in[c]; each output comes from its own input.
  void ProcessStereo(const double* const in[2], double* const out[2], int frames, double gain, double peaks[2]);
  // The same for single-precision buffers, as the host's float callbacks
  // would see it through doubles: out[c][i] becomes float(double result), or
  // with kAdd float(double result) + out[c][i] in single precision. The
  // peaks are those of the double results.
  void ProcessStereo(const float* const in[2], float* const out[2], int frames, double gain, SampleWrite write,
                     double peaks[2]);
  // The straightforward per-sample loop, then RecoverHistory on every section:
  // the reference Process must match.
  void ProcessReference(int channel, const double* in, double* out, int frames);

  // Coefficients and history as the scalar section holds them.
  Section SectionAt(int band, int channel) const;

 private:
  struct PeakingInputs {
    std::uint64_t bits[4];
    bool set = false;
  };

  int Index(int band, int channel) const { return channel * bands_ + band; }

  int bands_;
  int channels_;
  std::vector<Section> sections_;  // channel-major; engine_ may hold newer history
  std::vector<PeakingInputs> inputs_;
  mutable CascadeEngine<Section> engine_;  // settling history on demand is logically const
};

extern template class BiquadBank<BiquadSection>;
extern template class BiquadBank<PlainBiquadSection>;
