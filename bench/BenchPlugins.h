// The three plug-ins as a host loads them, from their built libraries, with
// the bank shapes of BenchBands set through their parameters.
#pragma once

#include <memory>

#include "VstHost.h"

struct BenchPlugin {
  const char* name;
  const char* file;
  const char* shape;  // BenchBands scenario
  int gainParam1, octavesParam1;
};

extern const BenchPlugin kBenchPlugins[3];

// An open instance at kBenchRate, mains on; null when the library cannot be
// loaded. Each library is loaded once and kept for the whole run, so that
// only the first instance pays for touching its code for the first time.
std::unique_ptr<vsthost::VstInstance> OpenBenchPlugin(const BenchPlugin& plugin, int blockFrames);
