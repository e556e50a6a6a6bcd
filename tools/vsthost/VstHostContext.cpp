/*
 * Answers the calls a plug-in makes to its host and records them. VstHostCallback finds the
 * VstHostContext, either through the thread's current context set by HostContextScope or through
 * AEffect::user, and forwards the call to Answer. Answer counts each opcode, logs begin, automate
 * and end edits, and reports a fixed transport: 120 BPM in 4/4, always playing, positioned by the
 * sample count that Advance accumulates.
 */
#include "VstHostContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vsthost {

namespace {

constexpr VstIntPtr kHostVstVersion = 2400;
constexpr double kTempo = 120.0;
constexpr VstInt32 kBeatsPerBar = 4;

// One per thread, so an entry point called on another thread does not see this thread's context.
thread_local VstHostContext* tCurrentContext = nullptr;

// Copies at most size - 1 characters and the terminator; an empty text
// leaves the buffer as the plug-in gave it.
VstIntPtr CopyText(void* ptr, const std::string& text, VstInt32 size) {
  if (!ptr || text.empty()) return 0;
  // The terminator takes the last slot: with size 8, a 10-character text is cut to 7 characters
  // and a terminator.
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(ptr, text.data(), n);
  static_cast<char*>(ptr)[n] = '\0';
  return 1;
}

VstIntPtr HostCanDo(const char* text) {
  // "sendVstTimeInfo" is the only capability the host reports; every other question gets 0.
  static const char* const kCanDo[] = {"sendVstTimeInfo"};
  for (const char* known : kCanDo) {
    if (std::strcmp(text, known) == 0) return 1;
  }
  return 0;
}

}  // namespace

int VstHostContext::CallCount(VstInt32 opcode) const {
  // Opcodes outside 0..63 are never counted, so they read as 0.
  return opcode >= 0 && opcode < kOpcodeCount ? mCallCounts[opcode] : 0;
}

VstIntPtr VstHostContext::FillTimeInfo() {
  // The record is reset on each call, and the plug-in gets a pointer to it, which holds until the
  // next GetTime.
  mTime = VstTimeInfo{};
  mTime.samplePos = mSamplePos;
  mTime.sampleRate = mSampleRate;
  mTime.tempo = kTempo;
  // Quarter notes since the start: 88200 samples at 44100 Hz is 2 s, and 2 s at 120 BPM is 4.0.
  mTime.ppqPos = mSampleRate > 0.0 ? mSamplePos / mSampleRate * kTempo / 60.0 : 0.0;
  // The start of the current bar in quarter notes: a ppqPos of 6.5 gives floor(6.5 / 4) * 4 = 4.
  mTime.barStartPos = std::floor(mTime.ppqPos / kBeatsPerBar) * kBeatsPerBar;
  mTime.timeSigNumerator = kBeatsPerBar;
  mTime.timeSigDenominator = 4;
  mTime.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                kVstTimeSigValid;
  return reinterpret_cast<VstIntPtr>(&mTime);
}

VstIntPtr VstHostContext::Answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr,
                                 void* ptr, float opt) {
  // The count goes up before the switch, so opcodes without an answer are counted as well.
  if (opcode >= 0 && opcode < kOpcodeCount) ++mCallCounts[opcode];
  switch (opcode) {
    case audioMasterVersion: return kHostVstVersion;
    case audioMasterCurrentId: return effect ? effect->uniqueID : 0;
    case audioMasterAutomate:
      mEdits.push_back({ParamEdit::kAutomate, index, opt});
      return 0;
    case audioMasterBeginEdit:
      mEdits.push_back({ParamEdit::kBegin, index, 0.0f});
      return 1;
    case audioMasterEndEdit:
      mEdits.push_back({ParamEdit::kEnd, index, 0.0f});
      return 1;
    case audioMasterGetTime: return FillTimeInfo();
    // The rate is truncated to an integer, so 44100.5 Hz is reported as 44100.
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(mSampleRate);
    case audioMasterGetBlockSize: return mBlockSize;
    case audioMasterGetVendorString: return CopyText(ptr, mIdentity.vendor, kVstMaxVendorStrLen);
    case audioMasterGetProductString:
      return CopyText(ptr, mIdentity.product, kVstMaxProductStrLen);
    case audioMasterGetVendorVersion: return mIdentity.vendorVersion;
    case audioMasterCanDo: return ptr ? HostCanDo(static_cast<const char*>(ptr)) : 0;
    default: return 0;
  }
}

VstIntPtr VstHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                          void* ptr, float opt) {
  // During the entry point the record's user field is not ours yet.
  VstHostContext* context = tCurrentContext;
  // A context made current on this thread takes precedence over the one in AEffect::user.
  if (!context && effect) context = static_cast<VstHostContext*>(effect->user);
  // Without any context only the host version is answered, so an entry point can still ask for it.
  if (!context) return opcode == audioMasterVersion ? kHostVstVersion : 0;
  try {
    return context->Answer(effect, opcode, index, value, ptr, opt);
  } catch (...) {  // nothing may unwind into the plug-in
    return 0;
  }
}

// The previous context is kept so that nested scopes restore it in reverse order.
HostContextScope::HostContextScope(VstHostContext* context) : mPrevious(tCurrentContext) {
  tCurrentContext = context;
}

HostContextScope::~HostContextScope() { tCurrentContext = mPrevious; }

}  // namespace vsthost
