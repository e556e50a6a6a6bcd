// The calling process's resident memory, for tests that watch it stay flat.
#pragma once

#include <cstdint>

// Bytes of the process held in physical memory now; 0 when unknown.
std::int64_t ResidentBytes();
