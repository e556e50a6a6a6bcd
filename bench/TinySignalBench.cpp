// What each plug-in's blocks cost on signals that pass through the range
// where single-precision products and sums are subnormal, against ordinary
// blocks. Each plug-in is loaded from its built library as a host loads it,
// every band boosted or cut (BenchBands), 48 kHz, stereo blocks of 512 frames
// through the float callback.
//
// Scenarios (Tiny/<plug-in>/<scenario>):
//   decay         noise whose level falls exponentially from 0 dBFS to below
//                 1e-45 over 5 s, then 15 s of zeros while the tails die out;
//   dc_<level>    a constant input at that level, from cleared history;
//   noise_<level> noise at that level (standard deviation), likewise;
//   silence       exact zeros after the tails of ordinary noise have died out.
// Every scenario block is timed right after an ordinary block (noise of
// standard deviation 0.25) on a second instance, so both see the same load.
// Each block's cost is the least of the repeats. Counters, in microseconds:
// `ordinary` (median ordinary block), `median` and `worst` (scenario blocks);
// `worst_x` and `median_x` divide them by `ordinary`; `worst_at` is the
// index of the worst block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchBanks.h"
#include "BenchPlugins.h"
#include "ChannelBuffers.h"
#include "VstHost.h"

namespace {

using vsthost::ChannelBuffers;
using vsthost::VstInstance;

constexpr int kFrames = 512;
constexpr int kRepeats = 5;
constexpr double kBlocksPerSecond = kBenchRate / kFrames;

// Block `index` of a scenario, both channels.
using Signal = std::function<void(int index, ChannelBuffers<float>& in)>;

// The same block for the same index, so that repeats can be compared.
Signal Noise(double (*level)(int index)) {
  return [=](int index, ChannelBuffers<float>& in) {
    std::mt19937 random(static_cast<unsigned>(index));
    std::normal_distribution<double> gauss(0.0, 1.0);
    const double scale = level(index);
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < kFrames; ++k) in.Channel(c)[k] = static_cast<float>(scale * gauss(random));
  };
}

Signal Constant(double value) {
  return [=](int, ChannelBuffers<float>& in) { in.Fill(static_cast<float>(value)); };
}

struct Scenario {
  std::string name;
  int untimedBlocks;  // run first, on the scenario's instance
  Signal untimed;
  int blocks;
  Signal timed;
};

double Ordinary(int) { return 0.25; }
// 1 at the start of the decay to 1e-46 five seconds later, then zeros.
double Decaying(int index) {
  const double seconds = index / kBlocksPerSecond;
  return seconds < 5.0 ? std::pow(10.0, -46.0 * seconds / 5.0) : 0.0;
}

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> all;
  all.push_back({"decay", static_cast<int>(kBlocksPerSecond / 2), Noise(Ordinary),
                 static_cast<int>(20 * kBlocksPerSecond), Noise(Decaying)});
  for (double level : {1e-38, 1e-42}) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0e", level);
    all.push_back({std::string("dc_") + text, 1, Constant(0.0), static_cast<int>(2 * kBlocksPerSecond),
                   Constant(level)});
    all.push_back({std::string("noise_") + text, 1, Constant(0.0), static_cast<int>(2 * kBlocksPerSecond),
                   level == 1e-38 ? Noise([](int) { return 1e-38; }) : Noise([](int) { return 1e-42; })});
  }
  // Long enough for the narrowest, lowest band to decay to exact zeros.
  all.push_back({"silence", static_cast<int>(40 * kBlocksPerSecond), [](int index, ChannelBuffers<float>& in) {
                   if (index == 0) {
                     Noise(Ordinary)(0, in);
                   } else {
                     in.Fill(0.0f);
                   }
                 },
                 static_cast<int>(2 * kBlocksPerSecond), Constant(0.0)});
  return all;
}

double TimeBlock(VstInstance& instance, ChannelBuffers<float>& in, ChannelBuffers<float>& out) {
  const auto start = std::chrono::steady_clock::now();
  instance.ProcessReplacing(in.Pointers(), out.Pointers(), kFrames);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

void RunScenario(benchmark::State& state, const BenchPlugin& plugin, const Scenario& scenario) {
  std::vector<double> ordinary(scenario.blocks, 1e300), timed(scenario.blocks, 1e300);
  ChannelBuffers<float> in(2, kFrames), out(2, kFrames), ordinaryIn(2, kFrames);
  for (auto _ : state) {
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      std::unique_ptr<VstInstance> reference = OpenBenchPlugin(plugin, kFrames);
      std::unique_ptr<VstInstance> instance = OpenBenchPlugin(plugin, kFrames);
      if (!reference || !instance) {
        state.SkipWithError("cannot load the plug-in library");
        return;
      }
      const Signal ordinarySignal = Noise(Ordinary);
      ordinarySignal(-1, ordinaryIn);
      reference->ProcessReplacing(ordinaryIn.Pointers(), out.Pointers(), kFrames);
      for (int block = 0; block < scenario.untimedBlocks; ++block) {
        scenario.untimed(block, in);
        instance->ProcessReplacing(in.Pointers(), out.Pointers(), kFrames);
      }
      for (int block = 0; block < scenario.blocks; ++block) {
        ordinarySignal(block, ordinaryIn);
        scenario.timed(block, in);
        ordinary[block] = std::min(ordinary[block], TimeBlock(*reference, ordinaryIn, out));
        timed[block] = std::min(timed[block], TimeBlock(*instance, in, out));
      }
    }
  }
  const double typical = Median(ordinary);
  const auto worstBlock = std::max_element(timed.begin(), timed.end());
  const double worst = *worstBlock;
  const double median = Median(timed);
  state.counters["ordinary"] = typical;
  state.counters["median"] = median;
  state.counters["worst"] = worst;
  state.counters["median_x"] = median / typical;
  state.counters["worst_x"] = worst / typical;
  state.counters["worst_at"] = static_cast<double>(worstBlock - timed.begin());
}

const bool registered = [] {
  for (const BenchPlugin& plugin : kBenchPlugins)
    for (const Scenario& scenario : Scenarios()) {
      const std::string name = std::string("Tiny/") + plugin.name + "/" + scenario.name;
      benchmark::RegisterBenchmark(name.c_str(), [&plugin, scenario](benchmark::State& state) {
        RunScenario(state, plugin, scenario);
      })->Iterations(1)->Unit(benchmark::kMillisecond);
    }
  return true;
}();

}  // namespace
