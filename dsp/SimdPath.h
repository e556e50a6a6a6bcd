// Which instruction set the cascades run on. The library carries every path an
// x86-64 CPU can have and picks the best one the CPU supports at run time; tests
// and benchmarks may force another. Every path gives bit-identical output.
#pragma once

enum class SimdPath { Scalar, SSE2, AVX2, AVX512 };

// True when this build and this CPU can run the path.
bool BiquadPathSupported(SimdPath path);
// The fastest supported path: the default.
SimdPath BiquadBestPath();
// Process-wide; returns false and changes nothing when the path is unsupported.
// Meant for tests and benchmarks: call it while no cascade is running.
bool BiquadSetPath(SimdPath path);
SimdPath BiquadActivePath();
