// Stereo blocks through a bank (ProcessStereo), per instruction-set path and
// block size, against the per-sample reference loop on each channel. Counter
// "xRT": seconds of 48 kHz audio processed per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchBanks.h"
#include "SimdPath.h"

namespace {

// RunBlocks turns every engine after Reference into a SimdPath by subtracting one from its
// position, so Scalar becomes path 0 and AVX512 path 3; reordering the enumerators changes that
// mapping.
enum class Engine { Reference, Scalar, SSE2, AVX2, AVX512 };

const char* EngineName(Engine engine) {
  switch (engine) {
    case Engine::Reference: return "reference";
    case Engine::Scalar: return "scalar";
    case Engine::SSE2: return "sse2";
    case Engine::AVX2: return "avx2";
    case Engine::AVX512: return "avx512";
  }
  return "";
}

template <class Section>
void RunBlocks(benchmark::State& state, const std::string& scenario, Engine engine, int frames) {
  // Reference never selects a path; any other engine whose path BiquadSetPath refuses is reported
  // as skipped, not timed.
  if (engine != Engine::Reference && !BiquadSetPath(static_cast<SimdPath>(static_cast<int>(engine) - 1))) {
    state.SkipWithError("this CPU cannot run the path");
    return;
  }
  BiquadBank<Section> bank(static_cast<int>(BenchBands(scenario).size()), 2);
  ApplyBands(bank, BenchBands(scenario));
  const std::vector<double> in = BenchNoise(frames);
  std::vector<double> left(frames), right(frames);
  // Both channels read the same noise buffer but write separate outputs.
  const double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {left.data(), right.data()};
  // Filled by ProcessStereo and not read here.
  double peaks[2];
  for (auto _ : state) {
    if (engine == Engine::Reference) {
      for (int channel = 0; channel < 2; ++channel)
        bank.ProcessReference(channel, inputs[channel], outputs[channel], frames);
    } else {
      bank.ProcessStereo(inputs, outputs, frames, 1.0, peaks);
    }
    // Keeps the compiler from discarding output writes that nothing reads.
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
  }
  // frames / kBenchRate is the seconds of audio per iteration, and the rate flag multiplies by
  // iterations and divides by elapsed time; at 48 kHz, 4096 frames count as about 85 ms.
  state.counters["xRT"] = benchmark::Counter(frames / kBenchRate, benchmark::Counter::kIsIterationInvariantRate);
  // Puts back the best path so the next benchmark does not inherit a forced one.
  BiquadSetPath(BiquadBestPath());
}

void Register(const std::string& scenario, Engine engine, int frames) {
  const std::string name = "Cascade/" + scenario + "/" + EngineName(engine) + "/" + std::to_string(frames);
  // Captures by value because the scenario string must outlive this call.
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    if (BenchUsesPlainSections(scenario))
      RunBlocks<PlainBiquadSection>(state, scenario, engine, frames);
    else
      RunBlocks<BiquadSection>(state, scenario, engine, frames);
  });
}

// Runs before main: 3 scenarios × 5 engines × 5 block sizes, plus 2 × 5 at 512 frames, register 85
// benchmarks.
const bool registered = [] {
  const Engine all[] = {Engine::Reference, Engine::Scalar, Engine::SSE2, Engine::AVX2, Engine::AVX512};
  for (const char* scenario : {"tonarium", "kettleby", "harmonard"})
    for (Engine engine : all)
      for (int frames : {1, 7, 64, 512, 4096}) Register(scenario, engine, frames);
  for (const char* scenario : {"tonarium_defaults", "tonarium_4_active"})
    for (Engine engine : all) Register(scenario, engine, 512);
  return true;
}();

}  // namespace
