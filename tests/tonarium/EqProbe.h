// Signals, measurements and a stand-in editor for the equaliser tests. Every
// helper drives an effect through its AEffect callbacks, so the same code
// serves an instance made in the test and one loaded from the library.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "IGraphics.h"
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

// Gain in dB that the effect gives a sine at hz once it has settled (the
// first half of a second is not measured); both channels get the same sine.
// Answers the left channel's gain and stores whether right matched it exactly.
inline double SettledSineGainDb(AEffect* effect, double hz, double sampleRate,
                                bool* channelsIdentical = nullptr) {
  const int frames = static_cast<int>(sampleRate);
  std::vector<double> dry = Sine(hz, sampleRate, frames);
  std::vector<double> left = dry, right = dry;
  RunDouble(effect, left, right);
  if (channelsIdentical) *channelsIdentical = left == right;
  return RmsDb(left, frames / 2) - RmsDb(dry, frames / 2);
}

inline double Widened(double x) { return static_cast<double>(static_cast<float>(x)); }

// An editor without a window: a few controls whose redraw flags the test
// reads, and a record of the values the plug-in sends to controls.
class FakeEditor : public IGraphics {
 public:
  explicit FakeEditor(int controls) {
    for (int i = 0; i < controls; ++i) mControls.push_back(std::make_unique<IControl>());
  }

  std::vector<std::pair<int, double>> sent;

  int Width() const override { return 800; }
  int Height() const override { return 400; }
  void SetParamFromPlug(int, double, bool) override {}
  void SetControlValueFromPlug(int controlIdx, double value) override {
    sent.emplace_back(controlIdx, value);
  }
  IControl* Control(int controlIdx) override {
    bool inside = controlIdx >= 0 && controlIdx < static_cast<int>(mControls.size());
    return inside ? mControls[controlIdx].get() : nullptr;
  }
  void CreateSurfaces() override {}
  void SetBackground(int, const char*) override {}
  IBitmapRef LoadBitmapStrip(int, const char*, int) override { return {}; }
  int AddControl(IControl* control) override {
    mControls.emplace_back(control);
    return static_cast<int>(mControls.size()) - 1;
  }
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}

  std::vector<bool> PendingRedraws() const {
    std::vector<bool> flags;
    for (const auto& c : mControls) flags.push_back(c->PendingRedraw());
    return flags;
  }

 private:
  std::vector<std::unique_ptr<IControl>> mControls;
};

}  // namespace eqprobe
