/*
 * Builds the AEffect record the host reads and keeps it matched to IPlugBase. The constructor
 * fills the record from the plug-in's configuration and points its callbacks at the static entry
 * points. Later, host setup, attaching an editor and delay changes update its flags, channel
 * counts and delay. Every message to the host goes through CallHost, which answers 0 when no host
 * callback was given: parameter edits, time queries, host identification and MIDI. Speaker
 * arrangements and the editor rectangle are members, so the host can be handed pointers to them.
 */
#include "IPlugVST.h"

#include <cstring>

#include "DebugTrace.h"
#include "IGraphics.h"
#include "IPlugText.h"

IPlugVST::IPlugVST(audioMasterCallback hostCallback, int nParams, const char* channelIOStr,
                   int nPresets, const char* effectName, const char* productName,
                   const char* vendorName, int vendorVersion, int uniqueId, int vendorId,
                   int latency, bool doesMidi, bool doesChunks, bool isInstrument)
    : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, vendorName,
                vendorVersion, uniqueId, vendorId, latency, doesChunks, isInstrument),
      mHostCallback(hostCallback),
      mDoesMidi(doesMidi) {
  TRACE_POINT("IPlugVST::IPlugVST", "%s", EffectName());

  // Zeroes every field not set below, reserved ones included.
  std::memset(&mAEffect, 0, sizeof mAEffect);
  mAEffect.magic = kEffectMagic;
  mAEffect.dispatcher = VSTDispatcher;
  mAEffect.process = HostProcessAccumulate;
  mAEffect.setParameter = VSTSetParameter;
  mAEffect.getParameter = VSTGetParameter;
  mAEffect.numPrograms = nPresets;
  mAEffect.numParams = nParams;
  mAEffect.numInputs = InputChannelCount();
  mAEffect.numOutputs = OutputChannelCount();
  mAEffect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (doesChunks) mAEffect.flags |= effFlagsProgramChunks;
  if (LegalIO(1, -1)) mAEffect.flags |= effFlagsCanMono;
  if (isInstrument) mAEffect.flags |= effFlagsIsSynth;
  mAEffect.initialDelay = latency;
  mAEffect.ioRatio = 1.0f;
  // The static callbacks recover the instance through this pointer.
  mAEffect.object = this;
  mAEffect.uniqueID = uniqueId;
  mAEffect.version = PluginVersion(true);
  mAEffect.processReplacing = HostProcessFloat;
  mAEffect.processDoubleReplacing = HostProcessDouble;

  SetArrangement(mInputArrangement, InputChannelCount());
  SetArrangement(mOutputArrangement, OutputChannelCount());

  // All channels start connected until the host or host-specific setup says otherwise.
  ConnectInputs(0, InputChannelCount(), true);
  ConnectOutputs(0, OutputChannelCount(), true);
  // The block size stays at 1024 until the host sends effSetBlockSize.
  SetBlockFrames(1024);
}

IPlugVST::~IPlugVST() = default;

void IPlugVST::SetArrangement(VstSpeakerArrangement& arrangement, int channels) {
  std::memset(&arrangement, 0, sizeof arrangement);
  arrangement.numChannels = channels;
  // Zero, one and two channels get the named layouts; four channels, for example, are user-defined
  // with numChannels 4.
  arrangement.type = channels == 0   ? kSpeakerArrEmpty
                     : channels == 1 ? kSpeakerArrMono
                     : channels == 2 ? kSpeakerArrStereo
                                     : kSpeakerArrUserDefined;
}

VstIntPtr IPlugVST::CallHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
  // A 0 answer is treated by the callers below as "no information".
  return mHostCallback ? mHostCallback(&mAEffect, opcode, index, value, ptr, opt) : 0;
}

void IPlugVST::BeginParamEdit(int idx) { CallHost(audioMasterBeginEdit, idx); }

void IPlugVST::ReportParamChange(int idx, double normalizedValue) {
  CallHost(audioMasterAutomate, idx, 0, nullptr, static_cast<float>(normalizedValue));
}

void IPlugVST::EndParamEdit(int idx) { CallHost(audioMasterEndEdit, idx); }

const VstTimeInfo* IPlugVST::HostTime(VstInt32 wantedFlags) {
  // The host answers with a pointer in the integer; 0 becomes null.
  return reinterpret_cast<const VstTimeInfo*>(CallHost(audioMasterGetTime, 0, wantedFlags));
}

int IPlugVST::HostSamplePosition() {
  const VstTimeInfo* time = HostTime(0);
  // A missing time or a position outside 0 to 2^31 gives 0. Otherwise the position is truncated,
  // so 44100.9 gives 44100.
  return time && time->samplePos >= 0.0 && time->samplePos < 2147483648.0
             ? static_cast<int>(time->samplePos)
             : 0;
}

double IPlugVST::HostTempo() {
  const VstTimeInfo* time = HostTime(kVstTempoValid);
  // The tempo is used only if the host set kVstTempoValid; otherwise the answer is 0.
  if (!time || !(time->flags & kVstTempoValid) || time->tempo < 0.0) return 0.0;
  return time->tempo;
}

void IPlugVST::HostTimeSignature(int* numerator, int* denominator) {
  *numerator = 0;
  *denominator = 0;
  const VstTimeInfo* time = HostTime(kVstTimeSigValid);
  if (time && (time->flags & kVstTimeSigValid) && time->timeSigNumerator >= 0 &&
      time->timeSigDenominator >= 0) {
    *numerator = time->timeSigNumerator;
    *denominator = time->timeSigDenominator;
  }
}

int IPlugVST::HostId() {
  // Asks the host only while mHost is still kHostNotAsked; otherwise it answers the stored value.
  if (mHost != kHostNotAsked) return mHost;
  // Generous room: some hosts write more than the nominal 64 characters.
  char product[256] = "";
  CallHost(audioMasterGetProductString, 0, 0, product);
  // Terminates the buffer whatever the host wrote into it.
  product[sizeof product - 1] = '\0';
  int version = 0;
  // The host's version is asked for only if it reported a product name.
  if (product[0]) {
    VstIntPtr v = CallHost(audioMasterGetVendorVersion);
    // The vendor version is read as decimal digits: 50312 gives 5.3.12, packed as 5 x 65536 + 3 x
    // 256 + 12 = 328460.
    int major = static_cast<int>(v / 10000);
    int minor = static_cast<int>((v % 10000) / 100);
    int revision = static_cast<int>(v % 100);
    version = static_cast<int>(static_cast<unsigned>(major) * 65536u + static_cast<unsigned>(minor) * 256u +
                               static_cast<unsigned>(revision));
  }
  SetHost(product, version);
  return mHost;
}

void IPlugVST::HostSpecificSetup() {
  // Runs once per instance; later effOpen calls return here.
  if (mHostSetupDone) return;
  mHostSetupDone = true;
  int host = HostId();
  // These hosts may hand more buffers than they fill.
  if (host == 15 || host == 17 || host == 18 || host == 20) {
    // For these hosts, inputs from index 2 up are marked unconnected while outputs from index 2 up
    // stay connected.
    ConnectInputs(2, InputChannelCount() - 2, false);
    ConnectOutputs(2, OutputChannelCount() - 2, true);
  }
  // The counts after setup go both into the AEffect and into the arrangements handed to the host.
  mAEffect.numInputs = mInputArrangement.numChannels = InputChannelCount();
  mAEffect.numOutputs = mOutputArrangement.numChannels = OutputChannelCount();
}

// An editor that cannot open a window (no window layer on this platform yet)
// is still built and attached, but the host is told there is none.
void IPlugVST::AttachEditor(std::unique_ptr<IGraphics> editor) {
  // A null editor changes nothing, not even the editor flag.
  if (!editor) return;
  // Read before the move, because editor is empty afterwards.
  const bool shown = editor->CanOpenWindow();
  IPlugBase::AttachEditor(std::move(editor));
  if (shown) {
    mAEffect.flags |= effFlagsHasEditor;
  } else {
    mAEffect.flags &= ~effFlagsHasEditor;
  }
  // Sizes the editor rectangle from the newly attached editor.
  EditorResized();
}

IGraphics* IPlugVST::WindowEditor() {
  IGraphics* editor = Editor();
  // Null when there is no editor or it cannot open a window, so the window opcodes answer 0.
  return editor && editor->CanOpenWindow() ? editor : nullptr;
}

void IPlugVST::EditorResized() {
  IGraphics* editor = Editor();
  if (!editor) return;
  mEditRect.top = 0;
  mEditRect.left = 0;
  // ERect holds 16-bit fields, so the sizes are narrowed.
  mEditRect.bottom = static_cast<int16_t>(editor->Height());
  mEditRect.right = static_cast<int16_t>(editor->Width());
}

void IPlugVST::SetProcessingDelay(int samples) {
  // Both the delay the host reads and the base class's copy are updated.
  mAEffect.initialDelay = samples;
  IPlugBase::SetProcessingDelay(samples);
}

bool IPlugVST::SendMidiMessage(const IPlugMidiMessage& msg) {
  // The event and its list live on the stack, only for the duration of the host call.
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = msg.frameOffset;
  event.midiData[0] = static_cast<char>(msg.status);
  event.midiData[1] = static_cast<char>(msg.data1);
  event.midiData[2] = static_cast<char>(msg.data2);
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&event);
  // The host answers 1 when it took the event.
  return CallHost(audioMasterProcessEvents, 0, 0, &events) == 1;
}

bool IPlugVST::SendMidiMessages(const std::vector<IPlugMidiMessage>& msgs) {
  bool all = true;
  // The send comes first, so each message is sent even after one has failed; the answer is false
  // if any failed.
  for (const IPlugMidiMessage& msg : msgs) all = SendMidiMessage(msg) && all;
  return all;
}
