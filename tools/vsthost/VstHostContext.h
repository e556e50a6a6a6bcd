// What the host tells one plug-in instance through the host callback, and
// what it records of the instance's requests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "VstInterface.h"

namespace vsthost {

// The answers to audioMasterGetProductString, GetVendorString and
// GetVendorVersion. An empty product leaves the plug-in's buffer untouched,
// as a host without a name does.
struct HostIdentity {
  std::string product = "fernhollow vsthost";
  std::string vendor = "fernhollow";
  VstInt32 vendorVersion = 10000;
};

struct ParamEdit {
  enum Kind { kBegin, kAutomate, kEnd };
  Kind kind;
  VstInt32 index;
  float value;  // the automated value; 0 for begin and end

  bool operator==(const ParamEdit& o) const {
    return kind == o.kind && index == o.index && value == o.value;
  }
};

// One per instance, reached from the callback through AEffect::user. The
// callback runs on whichever thread the plug-in calls it from; the instance's
// owner is expected to drive it from one thread at a time.
class VstHostContext {
 public:
  static constexpr int kOpcodeCount = 64;

  explicit VstHostContext(HostIdentity identity) : mIdentity(std::move(identity)) {}

  const HostIdentity& Identity() const { return mIdentity; }
  double SampleRate() const { return mSampleRate; }
  void SetSampleRate(double rate) { mSampleRate = rate; }
  VstInt32 BlockSize() const { return mBlockSize; }
  void SetBlockSize(VstInt32 frames) { mBlockSize = frames; }
  // The transport position, advanced by every processed block.
  double SamplePosition() const { return mSamplePos; }
  void Advance(VstInt32 frames) { mSamplePos += frames; }

  // Begin, automate and end calls in the order the plug-in made them.
  const std::vector<ParamEdit>& Edits() const { return mEdits; }
  void ClearEdits() { mEdits.clear(); }
  // How often the plug-in has called the host with this opcode.
  int CallCount(VstInt32 opcode) const;

  VstIntPtr Answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt);

 private:
  VstIntPtr FillTimeInfo();

  HostIdentity mIdentity;
  double mSampleRate = 44100.0;
  VstInt32 mBlockSize = 1024;
  double mSamplePos = 0.0;
  VstTimeInfo mTime{};
  std::vector<ParamEdit> mEdits;
  std::array<int, kOpcodeCount> mCallCounts{};
};

// The audioMasterCallback handed to the entry point. It finds the context in
// AEffect::user, or, while the entry point is running, in the context made
// current by HostContextScope on the calling thread.
VstIntPtr VstHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                          void* ptr, float opt);

// Makes a context current on this thread for calls that come before the host
// has stored it in AEffect::user (during the entry point).
class HostContextScope {
 public:
  explicit HostContextScope(VstHostContext* context);
  ~HostContextScope();
  HostContextScope(const HostContextScope&) = delete;
  HostContextScope& operator=(const HostContextScope&) = delete;

 private:
  VstHostContext* mPrevious;
};

}  // namespace vsthost
