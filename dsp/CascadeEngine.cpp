#include "CascadeEngine.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Long blocks run in chunks so the float buffers have a fixed size.
constexpr int kChunkFrames = 1024;
// Every path's register width divides this, so one layout size fits them all.
constexpr int kWidestLanes = 16;
// Ages only matter up to the longest group delay.
constexpr int kAgeCap = 1 << 20;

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
  buffers_[0] = Aligned(bufferStore_, 2 * kChunkFrames);
  buffers_[1] = buffers_[0] + kChunkFrames;
}

// Where row `row` of section `section` sits in a lane-major block of `rows` rows.
template <class Section>
int CascadeEngine<Section>::LaneOffset(int row, int rows, int section) const {
  const int width = kernels_->width;
  return (section / width * rows + row) * width + section % width;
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
  const int groupCount = (vectors + kernels_->maxVectors - 1) / kernels_->maxVectors;
  int first = 0;
  for (int g = 0; g < groupCount; ++g) {
    const int size = vectors / groupCount + (g < vectors % groupCount ? 1 : 0);
    const int lanes = std::min(count - first * width, size * width);
    groups_.push_back({{lanes, coefficients_ + first * 5 * width}, first, size});
    first += size;
  }
}

template <class Section>
void CascadeEngine<Section>::Process(Section* sections, int channel, const double* in, double* out, int frames) {
  const SimdPath path = BiquadActivePath();
  if (!planned_ || path != plannedPath_) {
    for (int ch = 0; ch < channels_; ++ch) Release(sections, ch);
    Plan(sections, path);
  }
  if (frames <= 0) return;
  Section* cascade = sections + channel * bands_;
  if (active_.empty()) {
    if (kernels_) {
      kernels_->throughFloat(in, out, frames);
    } else {
      for (int i = 0; i < frames; ++i) out[i] = static_cast<float>(in[i]);
    }
  } else if (!kernels_) {
    ProcessOneByOne(cascade, in, out, frames);
  } else {
    if (!holding_[channel]) Acquire(cascade, channel);
    settledCurrent_[channel] = 0;
    for (int done = 0; done < frames; done += kChunkFrames) {
      const int chunk = std::min(kChunkFrames, frames - done);
      RunGroups(channel, in + done, out + done, chunk);
      age_[channel] = std::min(age_[channel] + chunk, kAgeCap);
    }
  }
}

template <class Section>
void CascadeEngine<Section>::ProcessOneByOne(Section* cascade, const double* in, double* out, int frames) const {
  for (int i = 0; i < frames; ++i) {
    float v = static_cast<float>(in[i]);
    for (int band : active_) v = cascade[band].ProcessSample(v);
    out[i] = v;
  }
}

template <class Section>
void CascadeEngine<Section>::RunGroups(int channel, const double* in, double* out, int frames) {
  float* src = buffers_[0];
  float* dst = buffers_[1];
  kernels_->toFloats(in, src, frames);
  float* pipeline = Pipeline(channel);
  for (const Group& group : groups_) {
    kernels_->run[group.vectors - 1](group.wave, pipeline + group.firstVector * 4 * kernels_->width, age_[channel],
                                     src, dst, frames);
    std::swap(src, dst);
  }
  kernels_->toDoubles(src, out, frames);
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
