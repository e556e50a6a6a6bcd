// What the processor allows the AVX-512 wavefront, in cycles measured against
// a chain of dependent 64-bit integer multiplies (3 cycles each on the x86-64
// cores we run on), so that the clock need not be known:
//
//   Bound/latency/<op>     a chain of dependent 512-bit operations: cycles each
//   Bound/throughput/<op>  independent operations: cycles per operation
//   Bound/throughput/step  the operations of one wavefront step of one vector
//                          (five multiplies, four additions and a lane shift),
//                          independent: cycles per vector step
//
// Counters: `cycles`, and `GHz`, the clock the integer chain saw. The time
// column is that of the whole batch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <immintrin.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 512;  // of each loop body, per timing
constexpr double kImulCycles = 3.0;

#define FERN_X8(s) s s s s s s s s

// Dependent integer multiplies: 8 per round.
double ImulChain() {
  unsigned long long x = 3, y = 5;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kRepeats; ++i) asm volatile(FERN_X8("imul %1, %0\n\t") : "+r"(x) : "r"(y));
  benchmark::DoNotOptimize(x);
  return std::chrono::duration<double>(Clock::now() - start).count() / (8.0 * kRepeats);
}

// Dependent 512-bit multiplies (by 1) or additions (of 0): 8 per round.
template <bool kMultiply>
__attribute__((target("avx512f"))) double VectorChain() {
  __m512 a = _mm512_set1_ps(1.0f);
  const __m512 b = _mm512_set1_ps(kMultiply ? 1.0f : 0.0f);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kRepeats; ++i) {
    if constexpr (kMultiply)
      asm volatile(FERN_X8("vmulps %1, %0, %0\n\t") : "+v"(a) : "v"(b));
    else
      asm volatile(FERN_X8("vaddps %1, %0, %0\n\t") : "+v"(a) : "v"(b));
  }
  benchmark::DoNotOptimize(a);
  return std::chrono::duration<double>(Clock::now() - start).count() / (8.0 * kRepeats);
}

// Sixteen independent instructions `op` (AT&T operands: %16 and %17 are the
// sources, %0..%15 the results, never read again), so that only the ports
// limit them.
#define FERN_SIXTEEN(op)                                                                             \
  op " %16, %17, %0\n\t" op " %16, %17, %1\n\t" op " %16, %17, %2\n\t" op " %16, %17, %3\n\t"     \
  op " %16, %17, %4\n\t" op " %16, %17, %5\n\t" op " %16, %17, %6\n\t" op " %16, %17, %7\n\t"     \
  op " %16, %17, %8\n\t" op " %16, %17, %9\n\t" op " %16, %17, %10\n\t" op " %16, %17, %11\n\t"   \
  op " %16, %17, %12\n\t" op " %16, %17, %13\n\t" op " %16, %17, %14\n\t" op " %16, %17, %15\n\t"
#define FERN_SIXTEEN_RESULTS                                                                          \
  "=&v"(r[0]), "=&v"(r[1]), "=&v"(r[2]), "=&v"(r[3]), "=&v"(r[4]), "=&v"(r[5]), "=&v"(r[6]),         \
      "=&v"(r[7]), "=&v"(r[8]), "=&v"(r[9]), "=&v"(r[10]), "=&v"(r[11]), "=&v"(r[12]), "=&v"(r[13]), \
      "=&v"(r[14]), "=&v"(r[15])

#define FERN_TEN(x) x x x x x x x x x x

// Seconds per instruction: kKind 0 multiplies, 1 additions, 2 lane shifts,
// 160 to each store of the results; 3 is the mix of sixteen vector steps,
// seconds per step.
template <int kKind>
__attribute__((target("avx512f"))) double Throughput() {
  __m512 r[16];
  const __m512 a = _mm512_set1_ps(1.0f), b = _mm512_set1_ps(1.0f);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kRepeats; ++i) {
    if constexpr (kKind == 0)
      asm volatile(FERN_TEN(FERN_SIXTEEN("vmulps")) : FERN_SIXTEEN_RESULTS : "v"(a), "v"(b));
    else if constexpr (kKind == 1)
      asm volatile(FERN_TEN(FERN_SIXTEEN("vaddps")) : FERN_SIXTEEN_RESULTS : "v"(a), "v"(b));
    else if constexpr (kKind == 2)
      asm volatile(FERN_TEN(FERN_SIXTEEN("valignd $1,")) : FERN_SIXTEEN_RESULTS : "v"(a), "v"(b));
    else
      asm volatile(FERN_SIXTEEN("vmulps") FERN_SIXTEEN("vmulps") FERN_SIXTEEN("vmulps") FERN_SIXTEEN("vmulps")
                   FERN_SIXTEEN("vmulps") FERN_SIXTEEN("vaddps") FERN_SIXTEEN("vaddps") FERN_SIXTEEN("vaddps")
                   FERN_SIXTEEN("vaddps") FERN_SIXTEEN("valignd $1,")
                   : FERN_SIXTEEN_RESULTS : "v"(a), "v"(b));
  }
  benchmark::DoNotOptimize(r[0]);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return seconds / ((kKind == 3 ? 16.0 : 160.0) * kRepeats);
}

// Each iteration times the probe and the integer chain back to back; the
// least time of each, over the iterations, is the one no other work on the
// machine interrupted.
void RunProbe(benchmark::State& state, double (*probe)()) {
  if (!__builtin_cpu_supports("avx512f")) {
    state.SkipWithError("no AVX-512F on this CPU");
    return;
  }
  double probeSeconds = 1.0, imulSeconds = 1.0;
  for (auto _ : state) {
    probeSeconds = std::min(probeSeconds, probe());
    imulSeconds = std::min(imulSeconds, ImulChain());
  }
  state.counters["cycles"] = probeSeconds / imulSeconds * kImulCycles;
  state.counters["GHz"] = kImulCycles / imulSeconds * 1e-9;
}

const bool registered = [] {
  const struct {
    const char* name;
    double (*probe)();
  } probes[] = {
      {"Bound/latency/vmulps", &VectorChain<true>},
      {"Bound/latency/vaddps", &VectorChain<false>},
      {"Bound/throughput/vmulps", &Throughput<0>},
      {"Bound/throughput/vaddps", &Throughput<1>},
      {"Bound/throughput/valignd", &Throughput<2>},
      {"Bound/throughput/step", &Throughput<3>},
  };
  for (const auto& p : probes) {
    double (*probe)() = p.probe;
    benchmark::RegisterBenchmark(p.name, [probe](benchmark::State& state) { RunProbe(state, probe); });
  }
  return true;
}();

}  // namespace
