// The AEffect audio and parameter callbacks: each one holds the instance lock
// throughout and runs through GuardedCall, so nothing thrown reaches the host.
#include "DebugTrace.h"
#include "IGraphics.h"
#include "IPlugGuard.h"
#include "IPlugVST.h"

IPlugVST* IPlugVST::Instance(AEffect* effect) {
  return effect ? static_cast<IPlugVST*>(effect->object) : nullptr;
}

void IPlugVST::WantMidiIfNeeded() {
  if (mDoesMidi) CallHost(audioMasterWantMidi);
}

namespace {

// One audio callback of either precision: the instance lock for the whole
// block.
template <class Run>
void AudioCallback(IPlugVST* plug, Run run) {
  if (!plug) return;
  GuardedCall([&] {
    IPlugLockGuard lock(plug->Lock());
    run(*plug);
  });
}

}  // namespace

void IPlugVST::HostProcessAccumulate(AEffect* effect, float** inputs, float** outputs,
                                     VstInt32 frames) {
  AudioCallback(Instance(effect), [&](IPlugVST& plug) {
    plug.WantMidiIfNeeded();
    plug.ProcessHostFloat(inputs, outputs, frames, FloatWrite::kAccumulate);
  });
}

void IPlugVST::HostProcessFloat(AEffect* effect, float** inputs, float** outputs,
                                VstInt32 frames) {
  AudioCallback(Instance(effect), [&](IPlugVST& plug) {
    plug.WantMidiIfNeeded();
    plug.ProcessHostFloat(inputs, outputs, frames, FloatWrite::kReplace);
  });
}

void IPlugVST::HostProcessDouble(AEffect* effect, double** inputs, double** outputs,
                                 VstInt32 frames) {
  AudioCallback(Instance(effect), [&](IPlugVST& plug) {
    plug.WantMidiIfNeeded();
    plug.ProcessHostDouble(inputs, outputs, frames);
  });
}

float IPlugVST::VSTGetParameter(AEffect* effect, VstInt32 index) {
  IPlugVST* plug = Instance(effect);
  if (!plug) return 0.0f;
  return GuardedCall(0.0f, [&] {
    TRACE_POINT("IPlugVST::VSTGetParameter", "%d", index);
    IPlugLockGuard lock(plug->Lock());
    IPlugParam* param = plug->Param(index);
    return param ? static_cast<float>(param->Normalized()) : 0.0f;
  });
}

void IPlugVST::VSTSetParameter(AEffect* effect, VstInt32 index, float value) {
  IPlugVST* plug = Instance(effect);
  if (!plug) return;
  GuardedCall([&] {
    TRACE_POINT("IPlugVST::VSTSetParameter", "%d:%f", index, static_cast<double>(value));
    IPlugLockGuard lock(plug->Lock());
    IPlugParam* param = plug->Param(index);
    // A NaN from the host is ignored: it would leave the plug-in silent.
    if (!param || value != value) return;
    if (IGraphics* editor = plug->Editor()) editor->SetParamFromPlug(index, value, true);
    param->SetFromNormalized(value);
    plug->ParamChanged(index);
  });
}
