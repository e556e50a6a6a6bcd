// What parameter changes cost in the Tonarium shape: every change recomputes
// the bank band by band (SetPeaking on all 108 bands, as the plug-in does for
// any parameter), and the next block re-plans the engine. "Process 0 frames"
// applies the change without filtering, so it is part of the timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchBanks.h"

namespace {

std::vector<BandSetting> OtherPreset() {
  std::vector<BandSetting> bands = BenchBands("tonarium");
  for (BandSetting& band : bands) {
    band.gain = band.gain > 0 ? band.gain - 1 : band.gain + 1;
    band.octaves += 0.1;
  }
  return bands;
}

void Apply(BiquadBank<BiquadSection>& bank, std::vector<double>& io) {
  for (int channel = 0; channel < 2; ++channel) bank.Process(channel, io.data(), io.data(), 0);
}

// A preset load: all 217 parameters change, then each of them is reported,
// so the bank is recomputed 217 times (only the first call finds changes).
void BM_LoadAll217Parameters(benchmark::State& state) {
  const std::vector<BandSetting> presets[2] = {BenchBands("tonarium"), OtherPreset()};
  BiquadBank<BiquadSection> bank(108, 2);
  std::vector<double> io = BenchNoise(512);
  int which = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int channel = 0; channel < 2; ++channel) bank.Process(channel, io.data(), io.data(), 512);
    which ^= 1;
    state.ResumeTiming();
    for (int parameter = 0; parameter < 217; ++parameter) ApplyBands(bank, presets[which]);
    Apply(bank, io);
  }
}
BENCHMARK(BM_LoadAll217Parameters)->Unit(benchmark::kMicrosecond);

// One band's gain moves: one parameter change, recomputing the bank once.
void BM_OneParameterChange(benchmark::State& state) {
  std::vector<BandSetting> bands = BenchBands("tonarium");
  BiquadBank<BiquadSection> bank(108, 2);
  ApplyBands(bank, bands);
  std::vector<double> io = BenchNoise(512);
  for (auto _ : state) {
    state.PauseTiming();
    for (int channel = 0; channel < 2; ++channel) bank.Process(channel, io.data(), io.data(), 512);
    bands[45].gain = bands[45].gain == 6.0 ? 7.0 : 6.0;
    state.ResumeTiming();
    ApplyBands(bank, bands);
    Apply(bank, io);
  }
}
BENCHMARK(BM_OneParameterChange)->Unit(benchmark::kMicrosecond);

// Automation: a gain changes before every stereo 512-frame block, so every
// block starts the wavefront again. Compare with Cascade/tonarium/<path>/512.
void BM_BlockAfterEveryChange(benchmark::State& state) {
  std::vector<BandSetting> bands = BenchBands("tonarium");
  BiquadBank<BiquadSection> bank(108, 2);
  ApplyBands(bank, bands);
  const std::vector<double> in = BenchNoise(512);
  std::vector<double> out(512);
  for (auto _ : state) {
    bands[45].gain = bands[45].gain == 6.0 ? 7.0 : 6.0;
    ApplyBands(bank, bands);
    for (int channel = 0; channel < 2; ++channel) bank.Process(channel, in.data(), out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["xRT"] = benchmark::Counter(512 / kBenchRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlockAfterEveryChange)->Unit(benchmark::kMicrosecond);

}  // namespace
