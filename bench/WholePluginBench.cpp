// The whole plug-in, loaded from its library and called through the host
// interface, against its cascade alone (BiquadBank::ProcessStereo with the
// same bands), in one benchmark so that both see the same machine load.
// Each iteration times a batch of stereo blocks of each, alternately.
//
// Names: Whole/<plug-in>/<callback>/<frames per block>, and with /ftz_daz the
// plug-in called from a thread that flushes subnormals to zero and treats
// them as zero, as many hosts' audio threads do. Counters, in
// microseconds per block (medians over the iterations): `plugin`, `cascade`;
// `ratio` is plugin / cascade. The time column is the plug-in's mean, which
// pauses from other work on the machine inflate: read the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <xmmintrin.h>

#include "BenchBanks.h"
#include "BenchPlugins.h"
#include "ChannelBuffers.h"

namespace {

using vsthost::AudioCallback;
using vsthost::ChannelBuffers;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 16;
// MXCSR with flush-to-zero and denormals-are-zero added.
constexpr unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x40;

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

template <class Sample>
void FillNoise(ChannelBuffers<Sample>& buffers, const std::vector<double>& noise) {
  for (int c = 0; c < buffers.Channels(); ++c)
    for (int k = 0; k < buffers.Frames(); ++k) buffers.Channel(c)[k] = static_cast<Sample>(noise[k]);
}

// Times one batch of the plug-in's blocks.
class PluginBlocks {
 public:
  PluginBlocks(vsthost::VstInstance& instance, AudioCallback callback, int frames, bool hostFlushes)
      : mInstance(instance), mCallback(callback), mFrames(frames), mHostFlushes(hostFlushes),
        mFloatIn(2, frames), mFloatOut(2, frames), mDoubleIn(2, frames), mDoubleOut(2, frames) {
    const std::vector<double> noise = BenchNoise(frames);
    FillNoise(mFloatIn, noise);
    FillNoise(mDoubleIn, noise);
  }

  double TimeBatch() {
    const unsigned standard = _mm_getcsr();
    if (mHostFlushes) _mm_setcsr(standard | kFlushToZero | kDenormalsAreZero);
    const Clock::time_point start = Clock::now();
    for (int b = 0; b < kBatch; ++b) {
      switch (mCallback) {
        case AudioCallback::kFloat:
          mInstance.ProcessReplacing(mFloatIn.Pointers(), mFloatOut.Pointers(), mFrames);
          break;
        case AudioCallback::kDouble:
          mInstance.ProcessDoubleReplacing(mDoubleIn.Pointers(), mDoubleOut.Pointers(), mFrames);
          break;
        case AudioCallback::kAccumulate:
          // Sums stay far from overflow over any run of this length.
          mInstance.ProcessAccumulating(mFloatIn.Pointers(), mFloatOut.Pointers(), mFrames);
          break;
      }
    }
    const double micros = MicrosSince(start) / kBatch;
    _mm_setcsr(standard);
    return micros;
  }

 private:
  vsthost::VstInstance& mInstance;
  AudioCallback mCallback;
  int mFrames;
  bool mHostFlushes;
  ChannelBuffers<float> mFloatIn, mFloatOut;
  ChannelBuffers<double> mDoubleIn, mDoubleOut;
};

template <class Section>
void RunWhole(benchmark::State& state, const BenchPlugin& plugin, AudioCallback callback, int frames,
              bool hostFlushes) {
  std::unique_ptr<vsthost::VstInstance> instance = OpenBenchPlugin(plugin, frames);
  if (!instance) {
    state.SkipWithError("cannot load the plug-in library");
    return;
  }
  PluginBlocks pluginBlocks(*instance, callback, frames, hostFlushes);

  BiquadBank<Section> bank(static_cast<int>(BenchBands(plugin.shape).size()), 2);
  ApplyBands(bank, BenchBands(plugin.shape));
  const std::vector<double> in = BenchNoise(frames);
  std::vector<double> left(frames), right(frames);
  const double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {left.data(), right.data()};
  double peaks[2];

  std::vector<double> pluginTimes, cascadeTimes;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int b = 0; b < kBatch; ++b) {
      bank.ProcessStereo(inputs, outputs, frames, 1.0, peaks);
      benchmark::DoNotOptimize(left.data());
      benchmark::DoNotOptimize(right.data());
    }
    cascadeTimes.push_back(MicrosSince(start) / kBatch);
    pluginTimes.push_back(pluginBlocks.TimeBatch());
    state.SetIterationTime(pluginTimes.back() * 1e-6);
  }
  const double pluginMedian = Median(pluginTimes), cascadeMedian = Median(cascadeTimes);
  state.counters["plugin"] = pluginMedian;
  state.counters["cascade"] = cascadeMedian;
  state.counters["ratio"] = pluginMedian / cascadeMedian;
}

void Register(const BenchPlugin& plugin, AudioCallback callback, int frames, bool hostFlushes) {
  const std::string name = std::string("Whole/") + plugin.name + "/" + vsthost::AudioCallbackName(callback) + "/" +
                           std::to_string(frames) + (hostFlushes ? "/ftz_daz" : "");
  benchmark::RegisterBenchmark(name.c_str(), [&plugin, callback, frames, hostFlushes](benchmark::State& state) {
    if (BenchUsesPlainSections(plugin.shape))
      RunWhole<PlainBiquadSection>(state, plugin, callback, frames, hostFlushes);
    else
      RunWhole<BiquadSection>(state, plugin, callback, frames, hostFlushes);
  })->UseManualTime()->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
  for (const BenchPlugin& plugin : kBenchPlugins) {
    for (AudioCallback callback : {AudioCallback::kFloat, AudioCallback::kDouble, AudioCallback::kAccumulate})
      for (int frames : {64, 512}) Register(plugin, callback, frames, false);
    Register(plugin, AudioCallback::kFloat, 512, true);
  }
  return true;
}();

}  // namespace
