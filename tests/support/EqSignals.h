// Signals and measurements for the equaliser tests. Every helper drives an
// effect through its AEffect callbacks, so the same code serves an instance
// made in the test and one loaded from the library.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "vst/VstInterface.h"

namespace eqprobe {

constexpr double kPi = 3.141592653589793;

inline std::vector<double> Sine(double hz, double sampleRate, int frames, double amplitude = 0.25) {
  std::vector<double> x(frames);
  for (int i = 0; i < frames; ++i) x[i] = amplitude * std::sin(2.0 * kPi * hz * i / sampleRate);
  return x;
}

inline std::vector<double> Noise(int frames, unsigned seed = 7) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-0.9, 0.9);
  std::vector<double> x(frames);
  for (double& v : x) v = dist(rng);
  return x;
}

// Level of the samples from `from` on, in dB relative to full scale.
inline double RmsDb(const std::vector<double>& x, size_t from) {
  double sum = 0.0;
  for (size_t i = from; i < x.size(); ++i) sum += x[i] * x[i];
  return 10.0 * std::log10(sum / static_cast<double>(x.size() - from));
}

// Both channels in place through the double-precision callback, in blocks.
inline void RunDouble(AEffect* effect, std::vector<double>& left, std::vector<double>& right,
                      size_t block = 512) {
  for (size_t start = 0; start < left.size(); start += block) {
    int n = static_cast<int>(std::min(block, left.size() - start));
    double* io[] = {left.data() + start, right.data() + start};
    effect->processDoubleReplacing(effect, io, io, n);
  }
}

// Both channels through the single-precision callback, widened back.
inline void RunFloat(AEffect* effect, std::vector<double>& left, std::vector<double>& right,
                     size_t block = 512) {
  std::vector<float> l(left.begin(), left.end()), r(right.begin(), right.end());
  for (size_t start = 0; start < l.size(); start += block) {
    int n = static_cast<int>(std::min(block, l.size() - start));
    float* io[] = {l.data() + start, r.data() + start};
    effect->processReplacing(effect, io, io, n);
  }
  left.assign(l.begin(), l.end());
  right.assign(r.begin(), r.end());
}

using BlockRunner = void (*)(AEffect*, std::vector<double>&, std::vector<double>&, size_t);

// Gain in dB that the effect gives a sine at hz once it has settled (the
// first half second is not measured); both channels get the same sine.
// Answers the left channel's gain and stores whether right matched it exactly.
inline double SettledSineGainDb(AEffect* effect, double hz, double sampleRate,
                                bool* channelsIdentical = nullptr, BlockRunner run = RunDouble) {
  const int frames = static_cast<int>(sampleRate);
  std::vector<double> dry = Sine(hz, sampleRate, frames);
  std::vector<double> left = dry, right = dry;
  run(effect, left, right, 512);
  if (channelsIdentical) *channelsIdentical = left == right;
  return RmsDb(left, frames / 2) - RmsDb(dry, frames / 2);
}

inline double Widened(double x) { return static_cast<double>(static_cast<float>(x)); }

}  // namespace eqprobe
