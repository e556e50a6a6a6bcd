// The VST 2.4 shell between the host and IPlugBase: owns the AEffect record the
// host holds, answers the dispatcher and carries the audio and parameter
// callbacks into the plug-in base. Every concrete plug-in derives from it.
#pragma once

#include "IPlugBase.h"
#include "vst/VstInterface.h"

class IPlugVST : public IPlugBase {
 public:
  // A state chunk from the host larger than this is refused: the largest
  // plug-in's state is under 2 KiB.
  static constexpr VstIntPtr kMaxStateChunkBytes = 1 << 20;

  IPlugVST(audioMasterCallback hostCallback, int nParams, const char* channelIOStr, int nPresets,
           const char* effectName, const char* productName, const char* vendorName,
           int vendorVersion, int uniqueId, int vendorId, int latency, bool doesMidi,
           bool doesChunks, bool isInstrument);
  ~IPlugVST() override;

  AEffect* Effect() { return &mAEffect; }

  void BeginParamEdit(int idx) override;
  void ReportParamChange(int idx, double normalizedValue) override;
  void EndParamEdit(int idx) override;
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  int HostId() override;
  void EditorResized() override;
  void HostSpecificSetup() override;
  void AttachEditor(std::unique_ptr<IGraphics> editor) override;
  void SetProcessingDelay(int samples) override;
  bool SendMidiMessage(const IPlugMidiMessage& msg) override;
  bool SendMidiMessages(const std::vector<IPlugMidiMessage>& msgs) override;

 private:
  // The AEffect callbacks. Each recovers the instance from AEffect.object,
  // holds the instance lock throughout and lets nothing escape to the host.
  // Host user-interface thread.
  static VstIntPtr VSTDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                 VstIntPtr value, void* ptr, float opt);
  // Host audio thread.
  static void HostProcessAccumulate(AEffect* effect, float** inputs, float** outputs,
                                    VstInt32 frames);
  static void HostProcessFloat(AEffect* effect, float** inputs, float** outputs, VstInt32 frames);
  static void HostProcessDouble(AEffect* effect, double** inputs, double** outputs,
                                VstInt32 frames);
  // Any host thread.
  static float VSTGetParameter(AEffect* effect, VstInt32 index);
  static void VSTSetParameter(AEffect* effect, VstInt32 index, float value);

  // Dispatcher handlers: host user-interface thread, lock held. effClose is
  // handled by the caller, which must release the lock before deleting.
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  VstIntPtr CanDo(const char* text);
  VstIntPtr PinProperties(VstInt32 index, void* ptr, bool input);
  VstIntPtr SetSpeakerArrangement(VstIntPtr value, void* ptr);
  VstIntPtr ProcessEvents(void* ptr);
  VstIntPtr GetStateChunk(bool bank, void* ptr);
  VstIntPtr SetStateChunk(bool bank, VstIntPtr size, const void* data);
  void WantMidiIfNeeded();
  // An editor is attached and this build can show it in a window.
  IGraphics* WindowEditor();
  VstIntPtr CallHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);
  const VstTimeInfo* HostTime(VstInt32 wantedFlags);
  void SetArrangement(VstSpeakerArrangement& arrangement, int channels);

  audioMasterCallback mHostCallback;
  bool mHostSetupDone = false;
  bool mDoesMidi;
  IPlugChunk mProgramState;
  IPlugChunk mBankState;
  AEffect mAEffect;
  ERect mEditRect{};
  VstSpeakerArrangement mInputArrangement{};
  VstSpeakerArrangement mOutputArrangement{};
};
