// Test suites run once per instruction-set path: names for the instances.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "SimdPath.h"

inline std::string SimdPathName(const ::testing::TestParamInfo<SimdPath>& info) {
  switch (info.param) {
    case SimdPath::Scalar: return "Scalar";
    case SimdPath::SSE2: return "SSE2";
    case SimdPath::AVX2: return "AVX2";
    case SimdPath::AVX512: return "AVX512";
  }
  return "Unknown";
}

#define FERN_EVERY_SIMD_PATH \
  ::testing::Values(SimdPath::Scalar, SimdPath::SSE2, SimdPath::AVX2, SimdPath::AVX512), SimdPathName
