// What a state load costs through the host interface: a program chunk of
// every parameter handed to effSetChunk, as a host does when it opens a
// session. Two states alternate, so that every load moves every band.
//
// Names: StateLoad/<plug-in>.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchBanks.h"
#include "BenchPlugins.h"

namespace {

using vsthost::ChunkKind;

void LoadStates(benchmark::State& state, const BenchPlugin& plugin) {
  std::unique_ptr<vsthost::VstInstance> instance = OpenBenchPlugin(plugin, 512);
  if (!instance) {
    state.SkipWithError("cannot load the plug-in library");
    return;
  }
  const std::vector<uint8_t> shaped = instance->GetChunk(ChunkKind::kProgram);
  const int bands = static_cast<int>(BenchBands(plugin.shape).size());
  for (int band = 0; band < bands; ++band) instance->SetParameter(plugin.gainParam1 + band, 0.25f);
  const std::vector<uint8_t> cut = instance->GetChunk(ChunkKind::kProgram);
  const std::vector<uint8_t>* states[2] = {&shaped, &cut};
  int which = 0;
  for (auto _ : state) {
    which ^= 1;
    if (instance->SetChunk(ChunkKind::kProgram, *states[which]) != 1) state.SkipWithError("the load failed");
  }
}

const bool kRegistered = [] {
  for (const BenchPlugin& plugin : kBenchPlugins) {
    benchmark::RegisterBenchmark((std::string("StateLoad/") + plugin.name).c_str(),
                                 [&plugin](benchmark::State& state) { LoadStates(state, plugin); })
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
