/*
 * Holds the callback names and the check that a plug-in can be driven by a chosen audio callback
 * before any buffers are built.
 */
#include "CliAudio.h"

#include "Printf.h"

namespace vsthost {

namespace {

// The largest input or output count accepted on either side.
constexpr VstInt32 kMaxChannels = 64;

}  // namespace

// kAccumulate, and any value outside the enum, falls through to "process".
const char* CallbackFunctionName(AudioCallback callback) {
  switch (callback) {
    case AudioCallback::kFloat: return "processReplacing";
    case AudioCallback::kDouble: return "processDoubleReplacing";
    case AudioCallback::kAccumulate: break;
  }
  return "process";
}

void CheckCanProcess(VstInstance& plugin, AudioCallback callback) {
  const AEffect& effect = *plugin.Effect();
  // Zero inputs are accepted, but at least one output is required.
  if (effect.numInputs < 0 || effect.numInputs > kMaxChannels || effect.numOutputs < 1 ||
      effect.numOutputs > kMaxChannels) {
    throw RunError(Printf("cannot process %d inputs into %d outputs", effect.numInputs,
                          effect.numOutputs));
  }
  if (!plugin.HasCallback(callback)) {
    throw RunError(std::string("the plug-in has no ") + CallbackFunctionName(callback));
  }
}

}  // namespace vsthost
