#include "CascadeEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "DenormalWatch.h"

namespace {

// Long blocks run in chunks so the float buffers have a fixed size.
constexpr int kChunkFrames = 1024;
// Every path's register width divides this, so one layout size fits them all.
constexpr int kWidestLanes = 16;
// Ages only matter up to the longest group delay.
constexpr int kAgeCap = 1 << 20;
// Chunks that run tested after an untested one needed redoing: in a decaying
// tail most would, and each would cost twice. The pause doubles with every
// further redo, up to some ten seconds of audio at 48 kHz.
constexpr int kUntestedPause = 8;
constexpr int kLongestUntestedPause = 512;
// History magnitudes below 2^-100 (the float's bits) make subnormal products
// likely within a chunk; chunks between looks at the history while the
// untested kernels work.
constexpr std::uint32_t kTinyHistoryBits = (127u - 100u) << 23;
constexpr unsigned kOutlookEvery = 8;

const WavefrontKernels* KernelsFor(SimdPath path) {
#if defined(__x86_64__)
  switch (path) {
    case SimdPath::SSE2: return &kWavefrontSse2;
    case SimdPath::AVX2: return &kWavefrontAvx2;
    case SimdPath::AVX512: return &kWavefrontAvx512;
    case SimdPath::Scalar: break;
  }
#else
  (void)path;
#endif
  return nullptr;
}

float* Aligned(std::vector<float>& store, int count) {
  store.assign(static_cast<size_t>(count) + kWidestLanes, 0.0f);
  const auto address = reinterpret_cast<std::uintptr_t>(store.data());
  const std::uintptr_t misalignment = address % (kWidestLanes * sizeof(float));
  return store.data() + (misalignment ? (kWidestLanes * sizeof(float) - misalignment) / sizeof(float) : 0);
}

// The kernels' ways in and back for the host's precision.
bool ToFloats(const WavefrontKernels& kernels, const double* in, float* floats, int frames) {
  return kernels.fromDoubles(in, floats, frames);
}
bool ToFloats(const WavefrontKernels& kernels, const float* in, float* floats, int frames) {
  return kernels.fromFloats(in, floats, frames);
}
bool FromFloats(const WavefrontKernels& kernels, const float* floats, double* out, int frames, double gain,
                SampleWrite, double* peak) {
  return kernels.toDoubles(floats, out, frames, gain, peak);
}
bool FromFloats(const WavefrontKernels& kernels, const float* floats, float* out, int frames, double gain,
                SampleWrite write, double* peak) {
  return (write == SampleWrite::kAdd ? kernels.addToFloats : kernels.toFloats)(floats, out, frames, gain, peak);
}
// A float input needs no rounding: the way back alone takes it through.
void ThroughFloat(const WavefrontKernels& kernels, const double* in, double* out, int frames, double gain,
                  SampleWrite, double* peak) {
  kernels.throughFloat(in, out, frames, gain, peak);
}
void ThroughFloat(const WavefrontKernels& kernels, const float* in, float* out, int frames, double gain,
                  SampleWrite write, double* peak) {
  FromFloats(kernels, in, out, frames, gain, write, peak);
}
// One result y = double(float) * gain, as the way back delivers it.
void Deliver(double& out, double y, SampleWrite) { out = y; }
void Deliver(float& out, double y, SampleWrite write) {
  out = write == SampleWrite::kAdd ? static_cast<float>(y) + out : static_cast<float>(y);
}

template <class Section>
bool IsBypassed(const Section& s) {
  if constexpr (Section::kBypassing) return s.gain == 0.0;
  return false;
}

}  // namespace

template <class Section>
CascadeEngine<Section>::CascadeEngine(int bands, int channels)
    : bands_(bands),
      channels_(channels),
      position_(bands, -1),
      historyStride_((bands + kWidestLanes - 1) / kWidestLanes * kWidestLanes * 4),
      holding_(channels, 0),
      settledCurrent_(channels, 0),
      age_(channels, 0) {
  active_.reserve(bands);
  groups_.reserve(bands);
  coefficients_ = Aligned(coefficientStore_, historyStride_ / 4 * 5);
  pipelines_ = Aligned(pipelineStore_, historyStride_ * channels);
  settled_ = Aligned(settledStore_, historyStride_ * channels);
  backups_ = Aligned(backupStore_, historyStride_ * kWavefrontMaxChannels);
  float* base = Aligned(bufferStore_, kWavefrontMaxChannels * 3 * kChunkFrames);
  for (int c = 0; c < kWavefrontMaxChannels; ++c)
    for (int k = 0; k < 3; ++k) buffers_[c][k] = base + (c * 3 + k) * kChunkFrames;
}

// Where row `row` of section `section` sits in a lane-major block of `rows`
// rows: vector section / width, counting lanes down from the top.
template <class Section>
int CascadeEngine<Section>::LaneOffset(int row, int rows, int section) const {
  const int width = kernels_->width;
  return (section / width * rows + row) * width + width - 1 - section % width;
}

template <class Section>
void CascadeEngine<Section>::Plan(const Section* cascade, SimdPath path) {
  planned_ = true;
  plannedPath_ = path;
  active_.clear();
  std::fill(position_.begin(), position_.end(), -1);
  for (int band = bands_ - 1; band >= 0; --band) {
    if (IsBypassed(cascade[band])) continue;
    position_[band] = static_cast<int>(active_.size());
    active_.push_back(band);
  }
  kernels_ = KernelsFor(path);
  groups_.clear();
  historyFloats_ = 0;
  // With b0 > 0 a sum only comes out -0, unseen by the flags, from a -0 input
  // sample (see Wavefront.h).
  untestedAllowed_ = true;
  for (int band : active_) untestedAllowed_ = untestedAllowed_ && cascade[band].b0 > 0.0f;
  untestedPause_ = 0;
  nextUntestedPause_ = kUntestedPause;
  untestedWorked_ = false;
  if (!kernels_ || active_.empty()) return;

  const int width = kernels_->width;
  const int count = static_cast<int>(active_.size());
  const int vectors = (count + width - 1) / width;
  // Spare lanes of the last vector: y = y2, which with the history Acquire
  // gives them outputs 1 forever (see Wavefront.h).
  std::fill(coefficients_, coefficients_ + vectors * 5 * width, 0.0f);
  for (int i = count; i < vectors * width; ++i) coefficients_[LaneOffset(4, 5, i)] = -1.0f;
  for (int i = 0; i < count; ++i) {
    const Section& s = cascade[active_[i]];
    const float row[5] = {s.b0, s.b1, s.b2, s.a1, s.a2};
    for (int k = 0; k < 5; ++k) coefficients_[LaneOffset(k, 5, i)] = row[k];
  }
  // As few groups as the widest kernel allows, evenly sized, the partly
  // filled vector last.
  const int groupCount = (vectors + kWavefrontMaxVectors - 1) / kWavefrontMaxVectors;
  int first = 0;
  for (int g = 0; g < groupCount; ++g) {
    const int size = vectors / groupCount + (g < vectors % groupCount ? 1 : 0);
    const int lanes = std::min(count - first * width, size * width);
    groups_.push_back({{lanes, coefficients_ + first * 5 * width}, first, size});
    first += size;
  }
  historyFloats_ = vectors * 4 * width;
}

template <class Section>
void CascadeEngine<Section>::Process(Section* sections, int channel, const double* in, double* out, int frames) {
  double peak;
  Filter(sections, channel, 1, &in, &out, frames, 1.0, SampleWrite::kReplace, &peak);  // times 1.0 changes no value
}

template <class Section>
void CascadeEngine<Section>::ProcessStereo(Section* sections, const double* const in[2], double* const out[2],
                                           int frames, double gain, double peaks[2]) {
  Filter(sections, 0, 2, in, out, frames, gain, SampleWrite::kReplace, peaks);
}

template <class Section>
void CascadeEngine<Section>::ProcessStereo(Section* sections, const float* const in[2], float* const out[2],
                                           int frames, double gain, SampleWrite write, double peaks[2]) {
  Filter(sections, 0, 2, in, out, frames, gain, write, peaks);
}

template <class Section>
template <class Sample>
void CascadeEngine<Section>::Filter(Section* sections, int first, int count, const Sample* const* in,
                                    Sample* const* out, int frames, double gain, SampleWrite write, double* peaks) {
  const SimdPath path = BiquadActivePath();
  if (!planned_ || path != plannedPath_) {
    for (int ch = 0; ch < channels_; ++ch) Release(sections, ch);
    Plan(sections, path);
  }
  for (int c = 0; c < count; ++c) peaks[c] = 0.0;
  if (frames <= 0) return;
  bool nonFinite[kWavefrontMaxChannels] = {};
  if (!kernels_) {
    for (int c = 0; c < count; ++c)
      nonFinite[c] =
          ProcessOneByOne(sections + (first + c) * bands_, in[c], out[c], frames, gain, write, peaks[c]);
  } else if (active_.empty()) {
    for (int c = 0; c < count; ++c) ThroughFloat(*kernels_, in[c], out[c], frames, gain, write, &peaks[c]);
  } else {
    for (int ch = first; ch < first + count; ++ch) {
      if (!holding_[ch]) Acquire(sections + ch * bands_, ch);
      settledCurrent_[ch] = 0;
    }
    for (int done = 0; done < frames; done += kChunkFrames) {
      const int chunk = std::min(kChunkFrames, frames - done);
      const Sample* chunkIn[kWavefrontMaxChannels];
      Sample* chunkOut[kWavefrontMaxChannels];
      for (int c = 0; c < count; ++c) {
        chunkIn[c] = in[c] + done;
        chunkOut[c] = out[c] + done;
      }
      RunGroups(first, count, chunkIn, chunkOut, chunk, gain, write, peaks, nonFinite);
      for (int ch = first; ch < first + count; ++ch) age_[ch] = std::min(age_[ch] + chunk, kAgeCap);
    }
  }
  for (int c = 0; c < count; ++c)
    if (nonFinite[c]) Recover(sections, first + c);
}

// Only a non-finite output can leave a non-finite value in the history: an
// infinity or NaN in a section's history makes that section's output, and so
// the cascade's, non-finite at the same sample. Whatever the output shows,
// only histories that hold such a value are cleared.
template <class Section>
void CascadeEngine<Section>::Recover(Section* sections, int channel) {
  Release(sections, channel);
  Section* cascade = sections + channel * bands_;
  for (int band = 0; band < bands_; ++band) cascade[band].RecoverHistory();
}

template <class Section>
template <class Sample>
bool CascadeEngine<Section>::ProcessOneByOne(Section* cascade, const Sample* in, Sample* out, int frames,
                                             double gain, SampleWrite write, double& peak) const {
  bool nonFinite = false;
  for (int i = 0; i < frames; ++i) {
    float v = static_cast<float>(in[i]);
    for (int band : active_) v = cascade[band].ProcessSample(v);
    nonFinite = nonFinite || !Section::IsFinite(v);
    const double y = static_cast<double>(v) * gain;
    Deliver(out[i], y, write);
    const double magnitude = std::fabs(y);
    if (magnitude > peak) peak = magnitude;
  }
  return nonFinite;
}

// Runs the chunk untested when that may be exact, and tested when the run
// cannot vouch for it (see Wavefront.h).
template <class Section>
template <class Sample>
void CascadeEngine<Section>::RunGroups(int first, int count, const Sample* const* in, Sample* const* out,
                                       int frames, double gain, SampleWrite write, double* peaks, bool* nonFinite) {
  bool tinyInput = false;
  for (int c = 0; c < count; ++c) tinyInput = ToFloats(*kernels_, in[c], buffers_[c][0], frames) || tinyInput;
  // While the untested kernels work, a look at the history now and then
  // sees a tail turning tiny before they fail on it. After a tested chunk:
  // back to untested once the tails have died out or, the pause over, unless
  // the history is tiny.
  bool untested = false;
  if (untestedAllowed_ && !tinyInput) {
    const bool look = !untestedWorked_ || ++untestedStreak_ % kOutlookEvery == 0;
    const HistoryOutlook outlook = look ? Outlook(first, count) : HistoryOutlook::kOrdinary;
    if (untestedWorked_) {
      untested = outlook != HistoryOutlook::kTiny;
    } else if (outlook == HistoryOutlook::kAtRest) {
      untested = true;
    } else if (untestedPause_ > 0) {
      --untestedPause_;
    } else {
      untested = outlook == HistoryOutlook::kOrdinary;
    }
  }
  untestedWorked_ = false;
  if (untested) {
    DenormalWatch watch;
    if (watch.Armed()) {
      double startPeaks[kWavefrontMaxChannels];
      for (int c = 0; c < count; ++c) {
        startPeaks[c] = peaks[c];
        std::copy_n(Pipeline(first + c), historyFloats_, backups_ + c * historyStride_);
      }
      if (RunAndConvert(first, count, &watch, out, frames, gain, write, peaks, nonFinite)) {
        untestedWorked_ = true;
        untestedPause_ = 0;
        nextUntestedPause_ = kUntestedPause;
        return;
      }
      for (int c = 0; c < count; ++c) {
        peaks[c] = startPeaks[c];
        std::copy_n(backups_ + c * historyStride_, historyFloats_, Pipeline(first + c));
      }
      untestedPause_ = nextUntestedPause_;
      nextUntestedPause_ = std::min(2 * nextUntestedPause_, kLongestUntestedPause);
    }
  }
  RunAndConvert(first, count, nullptr, out, frames, gain, write, peaks, nonFinite);
}

// Whether the active sections of the run's channels hold only zeros (a tail
// that has died out: worth trying the untested kernels again at once), or
// some value so small that the next products are likely to be subnormal.
template <class Section>
typename CascadeEngine<Section>::HistoryOutlook CascadeEngine<Section>::Outlook(int first, int count) {
  const int width = kernels_->width;
  const int sections = static_cast<int>(active_.size());
  bool zeros = true;
  for (int ch = first; ch < first + count; ++ch)
    for (int v = 0; v * width < sections; ++v) {
      const int lanes = std::min(width, sections - v * width);  // the top lanes of the vector
      for (int row = 0; row < 4; ++row) {
        const float* history = Pipeline(ch) + (v * 4 + row) * width + width - lanes;
        for (int i = 0; i < lanes; ++i) {
          std::uint32_t bits;
          std::memcpy(&bits, &history[i], sizeof bits);
          bits &= 0x7fffffffu;
          if (bits == 0) continue;
          if (bits < kTinyHistoryBits) return HistoryOutlook::kTiny;
          zeros = false;
        }
      }
    }
  return zeros ? HistoryOutlook::kAtRest : HistoryOutlook::kOrdinary;
}

template <class Section>
template <class Sample>
bool CascadeEngine<Section>::RunAndConvert(int first, int count, const DenormalWatch* watch, Sample* const* out,
                                           int frames, double gain, SampleWrite write, double* peaks,
                                           bool* nonFinite) {
  const auto& runs = watch ? kernels_->untested : kernels_->tested;
  WavefrontChannel channels[kWavefrontMaxChannels];
  for (int c = 0; c < count; ++c) channels[c].out = buffers_[c][0];
  for (const Group& group : groups_) {
    for (int c = 0; c < count; ++c) {
      float* const filtered = channels[c].out == buffers_[c][1] ? buffers_[c][2] : buffers_[c][1];
      channels[c] = {Pipeline(first + c) + group.firstVector * 4 * kernels_->width, age_[first + c],
                     channels[c].out, filtered};
    }
    if (!runs[count - 1][group.vectors - 1](group.wave, channels, frames)) return false;
  }
  // Adding cannot be done twice, so an untested run is vouched for before it
  // adds: by the flags, and by its outputs for the subnormals among the last
  // ones, which only the way back would have as operands.
  const bool vouchFirst = watch && write == SampleWrite::kAdd;
  if (vouchFirst) {
    if (watch->Tripped()) return false;
    for (int c = 0; c < count; ++c)
      if (kernels_->anyTiny(channels[c].out, frames)) return false;
  }
  for (int c = 0; c < count; ++c)
    nonFinite[c] = FromFloats(*kernels_, channels[c].out, out[c], frames, gain, write, &peaks[c]) || nonFinite[c];
  return !watch || vouchFirst || !watch->Tripped();
}

// The pipeline starts from the sections' history; spare lanes from y1 = y2 = 1.
template <class Section>
void CascadeEngine<Section>::Acquire(const Section* cascade, int channel) {
  float* pipeline = Pipeline(channel);
  std::fill(pipeline, pipeline + historyStride_, 1.0f);
  for (int i = 0; i < static_cast<int>(active_.size()); ++i) {
    const Section& s = cascade[active_[i]];
    const float row[4] = {s.x1, s.x2, s.y1, s.y2};
    for (int k = 0; k < 4; ++k) pipeline[LaneOffset(k, 4, i)] = row[k];
  }
  holding_[channel] = 1;
  age_[channel] = 0;
}

template <class Section>
const float* CascadeEngine<Section>::Settled(int channel) {
  float* settled = settled_ + channel * historyStride_;
  if (!settledCurrent_[channel]) {
    const float* pipeline = Pipeline(channel);
    for (const Group& group : groups_) {
      const int offset = group.firstVector * 4 * kernels_->width;
      kernels_->settle[group.vectors - 1](group.wave, pipeline + offset, age_[channel], settled + offset);
    }
    settledCurrent_[channel] = 1;
  }
  return settled;
}

template <class Section>
void CascadeEngine<Section>::CopyHistory(int band, int channel, Section& section) {
  if (!holding_[channel] || position_[band] < 0) return;
  const float* settled = Settled(channel);
  const int i = position_[band];
  section.x1 = settled[LaneOffset(0, 4, i)];
  section.x2 = settled[LaneOffset(1, 4, i)];
  section.y1 = settled[LaneOffset(2, 4, i)];
  section.y2 = settled[LaneOffset(3, 4, i)];
}

template <class Section>
void CascadeEngine<Section>::Release(Section* sections, int channel) {
  if (!holding_[channel]) return;
  Section* cascade = sections + channel * bands_;
  for (int band : active_) CopyHistory(band, channel, cascade[band]);
  holding_[channel] = 0;
}

template class CascadeEngine<BiquadSectionT<true>>;
template class CascadeEngine<BiquadSectionT<false>>;
