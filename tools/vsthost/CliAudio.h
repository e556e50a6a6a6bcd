// Block processing shared by render and bench.
#pragma once

#include "ChannelBuffers.h"
#include "CliArgs.h"
#include "VstHost.h"

namespace vsthost {

// The callback's sample type: float for processReplacing and process.
inline bool RunBlock(VstInstance& plugin, AudioCallback callback, float** inputs, float** outputs,
                     VstInt32 frames) {
  return callback == AudioCallback::kAccumulate ? plugin.ProcessAccumulating(inputs, outputs, frames)
                                                : plugin.ProcessReplacing(inputs, outputs, frames);
}

inline bool RunBlock(VstInstance& plugin, AudioCallback, double** inputs, double** outputs,
                     VstInt32 frames) {
  return plugin.ProcessDoubleReplacing(inputs, outputs, frames);
}

// "processReplacing", "processDoubleReplacing" or "process".
const char* CallbackFunctionName(AudioCallback callback);

// Throws RunError when the plug-in lacks the callback or reports channel
// counts no host could serve.
void CheckCanProcess(VstInstance& plugin, AudioCallback callback);

}  // namespace vsthost
