// The AEffect audio and parameter callbacks. Nothing thrown inside the plug-in
// may reach the host: each callback ends any exception at the boundary.
#include "DebugTrace.h"
#include "IGraphics.h"
#include "IPlugVST.h"

namespace {

IPlugVST* Instance(AEffect* effect) {
  return effect ? static_cast<IPlugVST*>(effect->object) : nullptr;
}

}  // namespace

void IPlugVST::WantMidiIfNeeded() {
  if (mDoesMidi) CallHost(audioMasterWantMidi);
}

void IPlugVST::HostProcessAccumulate(AEffect* effect, float** inputs, float** outputs,
                                     VstInt32 frames) {
  IPlugVST* plug = Instance(effect);
  if (!plug) return;
  try {
    IPlugLockGuard lock(plug->Lock());
    plug->WantMidiIfNeeded();
    plug->ProcessHostFloat(inputs, outputs, frames, FloatWrite::kAccumulate);
  } catch (...) {
  }
}

void IPlugVST::HostProcessFloat(AEffect* effect, float** inputs, float** outputs,
                                VstInt32 frames) {
  IPlugVST* plug = Instance(effect);
  if (!plug) return;
  try {
    IPlugLockGuard lock(plug->Lock());
    plug->WantMidiIfNeeded();
    plug->ProcessHostFloat(inputs, outputs, frames, FloatWrite::kReplace);
  } catch (...) {
  }
}

void IPlugVST::HostProcessDouble(AEffect* effect, double** inputs, double** outputs,
                                 VstInt32 frames) {
  IPlugVST* plug = Instance(effect);
  if (!plug) return;
  try {
    IPlugLockGuard lock(plug->Lock());
    plug->WantMidiIfNeeded();
    plug->ProcessHostDouble(inputs, outputs, frames);
  } catch (...) {
  }
}

float IPlugVST::VSTGetParameter(AEffect* effect, VstInt32 index) {
  IPlugVST* plug = Instance(effect);
  if (!plug) return 0.0f;
  TRACE_POINT("IPlugVST::VSTGetParameter", "%d", index);
  try {
    IPlugLockGuard lock(plug->Lock());
    IPlugParam* param = plug->Param(index);
    return param ? static_cast<float>(param->Normalized()) : 0.0f;
  } catch (...) {
    return 0.0f;
  }
}

void IPlugVST::VSTSetParameter(AEffect* effect, VstInt32 index, float value) {
  IPlugVST* plug = Instance(effect);
  if (!plug) return;
  TRACE_POINT("IPlugVST::VSTSetParameter", "%d:%f", index, static_cast<double>(value));
  try {
    IPlugLockGuard lock(plug->Lock());
    IPlugParam* param = plug->Param(index);
    // A NaN from the host is ignored: it would leave the plug-in silent.
    if (!param || value != value) return;
    if (IGraphics* editor = plug->Editor()) editor->SetParamFromPlug(index, value, true);
    param->SetFromNormalized(value);
    plug->ParamChanged(index);
  } catch (...) {
  }
}
