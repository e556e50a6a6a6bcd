// The platform-independent base of every plug-in: identity, channel
// configurations, parameters, presets, audio channel slots, sample rate and
// block length, the attached editor and the instance lock.
//
// Threads: the VST shell calls in from the host's threads, the editor from the
// user-interface thread. Every entry takes the recursive instance lock, so a
// parameter change never overlaps a block, and the hooks (ResetState,
// ParamChanged, ProcessBlock) always run with it held.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "IPlugChunk.h"
#include "IPlugHost.h"
#include "IPlugLock.h"
#include "IPlugParam.h"

class IGraphics;

struct IPlugChannelIO {
  int inputs;
  int outputs;
};

struct IPlugMidiMessage {
  int32_t frameOffset;
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
};

struct IPlugPreset {
  static constexpr int kNameSize = 256;  // up to 255 characters
  bool initialized = false;
  char name[kNameSize] = "";
  IPlugChunk state;  // parameter block
};

struct IPlugInChannel {
  bool connected = false;
  double** slot = nullptr;  // this channel's entry in the input pointers
  std::vector<double> scratch;
};

struct IPlugOutChannel {
  bool connected = false;
  double** slot = nullptr;
  float* hostBuffer = nullptr;  // the host's buffer during a single-precision block
  std::vector<double> scratch;
};

class IPlugBase {
 public:
  static constexpr int kNameSize = 128;  // effect, product and vendor names
  // What a single-precision callback does with each result: write it to the
  // host's buffer, or add it (in single precision) to what the buffer holds.
  enum class FloatWrite { kReplace, kAccumulate };

  IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
            const char* productName, const char* vendorName, int vendorVersion, int uniqueId,
            int vendorId, int latency, bool doesChunks, bool isInstrument);
  virtual ~IPlugBase();
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // ---- Hooks of the concrete plug-in; all run with the instance lock held.
  // After the sample rate or block size changed, or processing was switched off.
  virtual void ResetState();
  // After parameter idx changed (host, editor, effOpen, every state load).
  virtual void ParamChanged(int idx);
  // Audio thread: once per audio callback. The base copies inputs to outputs
  // and zero-fills the outputs without an input.
  virtual void ProcessBlock(double** inputs, double** outputs, int frames);

  // ---- Further virtual operations, in slot order.
  virtual void EditorOpened() {}
  virtual void EditorClosing() {}
  virtual void SetActive(bool on);
  virtual void HandleMidiMessage(const IPlugMidiMessage& msg) { SendMidiMessage(msg); }
  // Writes at most 64 bytes.
  virtual bool NoteNameForKey(int key, char* text);
  virtual bool SaveState(IPlugChunk& chunk) { return AppendParams(chunk); }
  virtual int LoadState(const IPlugChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }
  virtual void BeginParamEdit(int idx) = 0;
  virtual void ReportParamChange(int idx, double normalizedValue) = 0;
  virtual void EndParamEdit(int idx) = 0;
  virtual int HostSamplePosition() = 0;
  virtual double HostTempo() = 0;
  virtual void HostTimeSignature(int* numerator, int* denominator) = 0;
  virtual int HostId() { return mHost; }
  virtual void EditorResized() = 0;
  virtual void HostSpecificSetup() = 0;
  // Plug-in constructor, last step: takes ownership of the editor (an editor
  // attached before is deleted), pushes every parameter into its controls and
  // readies its drawing surface. A null editor does nothing.
  virtual void AttachEditor(std::unique_ptr<IGraphics> editor);
  virtual void SetBlockFrames(int frames);
  virtual void SetProcessingDelay(int samples) { mLatency = samples; }
  virtual bool SendMidiMessage(const IPlugMidiMessage& msg) = 0;
  virtual bool SendMidiMessages(const std::vector<IPlugMidiMessage>& msgs) = 0;
  // Audio thread, instance lock held: a block of a single-precision callback
  // straight on the host's buffers, every channel connected and given one
  // (inputs[i] may be outputs[i]). A plug-in that can work on floats
  // overrides it, gives every output exactly what ProcessBlock through
  // doubles would, and answers true. The base answers false: the block then
  // goes through ProcessBlock on the double scratch buffers.
  virtual bool ProcessFloatBlock(float** inputs, float** outputs, int frames, FloatWrite write);

  // ---- Identity and configuration.
  IPlugParam* Param(int idx);
  int ParamCount() const { return static_cast<int>(mParams.size()); }
  int PresetCount() const { return static_cast<int>(mPresets.size()); }
  int InputChannelCount() const { return static_cast<int>(mInChannels.size()); }
  int OutputChannelCount() const { return static_cast<int>(mOutChannels.size()); }
  double SampleRate() const { return mSampleRate; }
  int BlockFrames() const { return mBlockFrames; }
  int Latency() const { return mLatency; }
  IGraphics* Editor() { return mEditor.get(); }
  const char* EffectName() const { return mEffectName; }
  const char* ProductName() const { return mProductName; }
  const char* VendorName() const { return mVendorName; }
  int UniqueId() const { return mUniqueId; }
  int VendorId() const { return mVendorId; }
  bool DoesChunks() const { return mDoesChunks; }
  bool IsInstrument() const { return mIsInstrument; }
  int HostVersion() const { return mHostVersion; }
  // The vendor version as stored (0xMMMMmmbb), or as decimal MMMMmmbb.
  int PluginVersion(bool decimal) const;

  void ChangeSampleRate(double hz) { mSampleRate = hz; }
  void NotifyAllParamsChanged();
  // Whether ParamChanged runs as part of NotifyAllParamsChanged, which calls
  // it for every index in order: work that depends on all parameters can
  // wait for the last one.
  bool NotifyingAllParams() const { return mNotifyingAll; }
  bool LegalIO(int inputs, int outputs) const;
  // Editor thread: the editor's only way to change a parameter; reports the
  // change to the host as automation.
  void SetParameterFromGUI(int idx, double normalizedValue);
  void ConnectInputs(int first, int count, bool connected);
  void ConnectOutputs(int first, int count, bool connected);
  bool InputConnected(int ch) const;
  bool OutputConnected(int ch) const;
  // Stores the host number of a product text and the host's version.
  void SetHost(const char* product, int version);
  // The host table: the number of the first product word found, or
  // kHostUnknown.
  static int IdentifyHost(const char* product);

  IPlugLock& Lock() { return mLock; }

  // ---- Programs and state.
  bool AppendParams(IPlugChunk& chunk);
  // Reads a parameter block at startPos; answers the position after it, or -1.
  int UnserializeParams(const IPlugChunk& chunk, int startPos);
  void AddFallbackPreset();
  bool SelectPreset(int idx);
  void StoreCurrentPreset(const char* name);
  // Empty text for an index outside the list.
  const char* PresetName(int idx) const;
  int CurrentPreset() const { return mCurrentPreset; }
  void NextUserPresetName(char* out) const;
  void PushParamsToEditor();

  // ---- Audio thread, instance lock held by the caller. One host block in
  // either precision, bound to the channel slots and run through ProcessBlock.
  // A block longer than the scratch buffers is run in pieces of their length.
  void ProcessHostFloat(float** inputs, float** outputs, int frames, FloatWrite write);
  void ProcessHostDouble(double** inputs, double** outputs, int frames);

 protected:
  int mHost = kHostNotAsked;
  int mHostVersion = 0;

 private:
  int ScratchFrames() const;
  template <class Sample>
  bool BlockNeedsScratch(Sample** inputs, Sample** outputs);
  void RunBlock(int frames);
  // The host's float buffers of the current piece, for ProcessFloatBlock.
  bool RunFloatBlock(float** inputs, float** outputs, int start, int frames, FloatWrite write);

  std::vector<IPlugChannelIO> mChannelIO;
  char mEffectName[kNameSize] = "";
  char mProductName[kNameSize] = "";
  char mVendorName[kNameSize] = "";
  int mUniqueId;
  int mVendorId;
  int mVendorVersion;
  bool mDoesChunks;
  bool mIsInstrument;
  double mSampleRate = 44100.0;
  int mBlockFrames = 0;
  int mLatency;
  std::vector<std::unique_ptr<IPlugParam>> mParams;
  std::unique_ptr<IGraphics> mEditor;
  std::vector<std::unique_ptr<IPlugPreset>> mPresets;
  int mCurrentPreset = 0;
  bool mNotifyingAll = false;
  std::vector<double*> mInputPtrs;
  std::vector<double*> mOutputPtrs;
  std::vector<float*> mFloatInputPtrs;
  std::vector<float*> mFloatOutputPtrs;
  std::vector<IPlugInChannel> mInChannels;
  std::vector<IPlugOutChannel> mOutChannels;
  std::vector<double> mSilence;  // stands in for a missing host input
  std::vector<double> mDiscard;  // takes the output of a missing host buffer
  IPlugLock mLock;
};
