// What a host does with an opened instance before the first block.
#pragma once

#include "VstHost.h"

// The rate, the block size, then resume.
inline void Resume(vsthost::VstInstance& plugin, double rate = 48000.0, int blockFrames = 512) {
  plugin.SetSampleRate(rate);
  plugin.SetBlockSize(blockFrames);
  plugin.SetMains(true);
}
