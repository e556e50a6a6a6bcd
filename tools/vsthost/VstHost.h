// A VST 2.4 host for one plug-in instance: the C++ interface used by the
// vsthost tool and by tests that drive plug-ins end to end.
//
// Every call goes straight to the plug-in, in the order the caller makes
// them; nothing is reordered or checked against the host contract, so a test
// can also break that contract on purpose.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VstHostContext.h"
#include "VstInterface.h"
#include "VstLoader.h"

namespace vsthost {

// processReplacing, processDoubleReplacing, and the accumulating process.
enum class AudioCallback { kFloat, kDouble, kAccumulate };

const char* AudioCallbackName(AudioCallback callback);
// Parses "float", "double" or "accumulate".
bool ParseAudioCallback(const std::string& text, AudioCallback* callback);

// effGetChunk and effSetChunk: index 0 is the bank, any other the program.
enum class ChunkKind { kBank, kProgram };

class VstInstance {
 public:
  // Calls the entry point; null with a reason in *error when there is none or
  // it gives no AEffect with the VST magic. The instance keeps the library
  // loaded. Nothing is dispatched yet: call Open next.
  static std::unique_ptr<VstInstance> Create(std::shared_ptr<VstLibrary> library,
                                             EntryPoint entry, const HostIdentity& identity,
                                             std::string* error);
  // Loads the library and creates an instance of it.
  static std::unique_ptr<VstInstance> Load(const std::string& path, EntryPoint entry,
                                           const HostIdentity& identity, std::string* error);
  // An instance from an entry point linked into this program, as tests hold a
  // plug-in in-process. It has no Library().
  static std::unique_ptr<VstInstance> Create(VstEntryProc entry, const HostIdentity& identity,
                                             std::string* error);

  // Switches mains off if they are on and sends effClose unless Close did.
  ~VstInstance();
  VstInstance(const VstInstance&) = delete;
  VstInstance& operator=(const VstInstance&) = delete;

  AEffect* Effect() const { return mEffect; }
  VstHostContext& Host() { return mHost; }
  const VstHostContext& Host() const { return mHost; }
  const VstLibrary& Library() const { return *mLibrary; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);

  // Life cycle. SetSampleRate and SetBlockSize also set what the host
  // callback answers. After Close the AEffect is gone and only the
  // destructor may follow.
  void Open();
  void Close();
  void SetSampleRate(double rate);
  void SetBlockSize(VstInt32 frames);
  void SetMains(bool on);
  bool MainsOn() const { return mMainsOn; }

  // Names and numbers the plug-in reports.
  std::string EffectName();
  std::string VendorString();
  std::string ProductString();
  VstIntPtr VendorVersion() { return Dispatch(effGetVendorVersion); }
  VstIntPtr VstVersion() { return Dispatch(effGetVstVersion); }
  VstIntPtr Category() { return Dispatch(effGetPlugCategory); }
  VstIntPtr CanDo(const std::string& text);

  // Parameters, with normalized values.
  int NumParams() const { return mEffect->numParams; }
  float GetParameter(VstInt32 index) { return mEffect->getParameter(mEffect, index); }
  void SetParameter(VstInt32 index, float value) { mEffect->setParameter(mEffect, index, value); }
  std::string ParamName(VstInt32 index) { return Text(effGetParamName, index); }
  std::string ParamLabel(VstInt32 index) { return Text(effGetParamLabel, index); }
  std::string ParamDisplay(VstInt32 index) { return Text(effGetParamDisplay, index); }
  // The parameter with exactly this name, else the only one whose name matches
  // ignoring case; -1 when there is none or several.
  int FindParameter(const std::string& name);

  // Programs.
  int NumPrograms() const { return mEffect->numPrograms; }
  int Program() { return static_cast<int>(Dispatch(effGetProgram)); }
  void SetProgram(int index) { Dispatch(effSetProgram, 0, index); }
  std::string ProgramName() { return Text(effGetProgramName, 0); }
  void SetProgramName(const std::string& name);
  // The plug-in's answer goes to *answer when it is not null.
  std::string ProgramNameIndexed(int index, VstIntPtr* answer = nullptr);

  // State chunks. GetChunk gives empty bytes when the plug-in hands none;
  // SetChunk gives the plug-in's answer (1 for success).
  std::vector<uint8_t> GetChunk(ChunkKind kind);
  VstIntPtr SetChunk(ChunkKind kind, const std::vector<uint8_t>& bytes);

  // Audio. Each call passes the arrays straight to the plug-in and then
  // advances the host's transport by frames. False, without calling
  // anything, when the plug-in has no such callback.
  bool HasCallback(AudioCallback callback) const;
  bool ProcessReplacing(float** inputs, float** outputs, VstInt32 frames);
  bool ProcessDoubleReplacing(double** inputs, double** outputs, VstInt32 frames);
  bool ProcessAccumulating(float** inputs, float** outputs, VstInt32 frames);

 private:
  VstInstance(std::shared_ptr<VstLibrary> library, const HostIdentity& identity)
      : mLibrary(std::move(library)), mHost(identity) {}

  // Calls the entry point; `source` names it in the error.
  static std::unique_ptr<VstInstance> Instantiate(VstEntryProc entry, std::shared_ptr<VstLibrary> library,
                                                  const HostIdentity& identity, const std::string& source,
                                                  std::string* error);

  // A text request answered into a generous, zeroed buffer: plug-ins often
  // write more than the nominal sizes of the interface.
  std::string Text(VstInt32 opcode, VstInt32 index);

  std::shared_ptr<VstLibrary> mLibrary;
  VstHostContext mHost;
  AEffect* mEffect = nullptr;
  bool mMainsOn = false;
};

}  // namespace vsthost
