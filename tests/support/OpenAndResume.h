// A plug-in made in this program, prepared for audio as a host prepares it.
#pragma once

#include "vst/VstInterface.h"

// effOpen, the rate, the block size, then resume.
inline void OpenAndResume(AEffect* effect, float rate = 48000.0f, VstIntPtr blockFrames = 512) {
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, rate);
  effect->dispatcher(effect, effSetBlockSize, 0, blockFrames, nullptr, 0.0f);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
}
