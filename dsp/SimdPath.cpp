/*
 * Picks the instruction-set path the cascades run on: each path is checked against the running
 * CPU, the fastest supported one seeds a process-wide atomic on first use, and BiquadSetPath may
 * replace it with another supported path.
 */
#include "SimdPath.h"

#include <atomic>
#include <initializer_list>

namespace {

std::atomic<SimdPath>& ActivePath() {
  static std::atomic<SimdPath> path{BiquadBestPath()};
  return path;
}

}  // namespace

bool BiquadPathSupported(SimdPath path) {
#if defined(__x86_64__)
  // __builtin_cpu_supports needs the CPU data initialized first.
  __builtin_cpu_init();
  switch (path) {
    case SimdPath::Scalar:
    case SimdPath::SSE2: return true;
    case SimdPath::AVX2: return __builtin_cpu_supports("avx2");
    case SimdPath::AVX512: return __builtin_cpu_supports("avx512f");
  }
  return false;
#else
  return path == SimdPath::Scalar;
#endif
}

SimdPath BiquadBestPath() {
  // Tried widest first, so AVX512 wins wherever it is supported.
  for (SimdPath path : {SimdPath::AVX512, SimdPath::AVX2, SimdPath::SSE2})
    if (BiquadPathSupported(path)) return path;
  return SimdPath::Scalar;
}

bool BiquadSetPath(SimdPath path) {
  if (!BiquadPathSupported(path)) return false;
  ActivePath().store(path, std::memory_order_relaxed);
  return true;
}

SimdPath BiquadActivePath() { return ActivePath().load(std::memory_order_relaxed); }
