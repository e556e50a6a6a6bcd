// The dispatcher: every host request other than audio and parameter values.
// Texts are copied whole into the host's buffers, as hosts have come to expect.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DebugTrace.h"
#include "IGraphics.h"
#include "IPlugVST.h"

namespace {

constexpr VstIntPtr kIdentifyAnswer = VstFourCC('N', 'v', 'E', 'f');
// Answered to the vendor-specific parameter-display request.
constexpr VstIntPtr kVendorSpecificAnswer = 0xBEEF;
// Answered to the Cockos canDo strings.
constexpr VstIntPtr kCockosAnswer = 0xBEEF0000;

// Copies one of our own NUL-terminated texts whole; answers whether it could.
bool CopyOut(void* ptr, const char* text) {
  // Nothing is written through a null buffer.
  if (!ptr) return false;
  std::strcpy(static_cast<char*>(ptr), text);
  return true;
}

}  // namespace

VstIntPtr IPlugVST::VSTDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                  VstIntPtr value, void* ptr, float opt) {
  IPlugVST* plug = effect ? static_cast<IPlugVST*>(effect->object) : nullptr;
  if (!plug) return 0;
  try {
    // The lock is taken and released in an inner scope before delete. Otherwise the guard would
    // leave a lock that has already been destroyed.
    if (opcode == effClose) {
      {
        IPlugLockGuard lock(plug->Lock());
        TRACE_POINT("IPlugVST::VSTDispatcher", "%d(%s):%d:%d", opcode, "", index, static_cast<int>(value));
      }
      // Cleared, so any later callback finds no instance and returns at once.
      effect->object = nullptr;
      delete plug;
      return 0;
    }
    // The editor's idle runs without the instance lock: a window layer that
    // pumps its events there takes it only where the editor needs it.
    if (opcode == effEditIdle) {
      if (IGraphics* editor = plug->WindowEditor()) editor->OnIdle();
      return 0;
    }
    // All remaining opcodes, Dispatch included, run under the instance lock.
    IPlugLockGuard lock(plug->Lock());
    // effIdle is answered under the lock but skips the trace.
    if (opcode == effIdle) return 0;
    TRACE_POINT("IPlugVST::VSTDispatcher", "%d(%s):%d:%d", opcode, "", index, static_cast<int>(value));
    return plug->Dispatch(opcode, index, value, ptr, opt);
  } catch (...) {
    // Any exception becomes a 0 answer rather than reaching the host.
    return 0;
  }
}

VstIntPtr IPlugVST::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
  // Looked up once for every opcode. Only the parameter text cases use it, and they check it for
  // null.
  IPlugParam* param = Param(index);
  switch (opcode) {
    case effOpen:
      HostSpecificSetup();
      NotifyAllParamsChanged();
      return 0;
    case effSetProgram:
      // Without chunks, the values edited under the old program are saved into it before
      // switching, so switching back restores them.
      if (!DoesChunks()) StoreCurrentPreset(nullptr);
      // An out-of-range program number changes nothing further.
      if (value >= 0 && value < PresetCount()) SelectPreset(static_cast<int>(value));
      return 0;
    case effGetProgram:
      return CurrentPreset();
    case effSetProgramName:
      if (ptr) StoreCurrentPreset(static_cast<const char*>(ptr));
      return 0;
    case effGetProgramName:
      CopyOut(ptr, PresetName(CurrentPreset()));
      return 0;
    case effGetParamLabel:
      if (param) CopyOut(ptr, param->Label());
      return 0;
    case effGetParamDisplay:
      // Shows the plain value; the host's buffer receives at most kTextSize bytes.
      if (param && ptr) param->FormatDisplay(param->PlainValue(), false, static_cast<char*>(ptr));
      return 0;
    case effGetParamName:
      if (param) CopyOut(ptr, param->Name());
      return 0;
    case effSetSampleRate:
      // A rate that is not a positive number would poison every section for
      // good; such a request keeps the current rate.
      if (std::isfinite(opt) && opt > 0.0f) ChangeSampleRate(opt);
      // The filter state is reset even when the rate was refused.
      ResetState();
      return 0;
    case effSetBlockSize:
      SetBlockFrames(static_cast<int>(value));
      ResetState();
      return 0;
    case effMainsChanged:
      // Turning off deactivates and resets; turning on only activates.
      if (value == 0) {
        SetActive(false);
        ResetState();
      } else {
        SetActive(true);
      }
      return 0;
    case effEditGetRect:
      if (!ptr || !WindowEditor()) return 0;
      *static_cast<ERect**>(ptr) = &mEditRect;
      return 1;
    case effEditOpen:
      // ptr carries the host's parent window; EditorOpened runs only if the window opened.
      if (!WindowEditor() || !WindowEditor()->OpenEditorWindow(ptr)) return 0;
      EditorOpened();
      return 1;
    case effEditClose:
      if (!WindowEditor()) return 0;
      // The editor is told before its window closes.
      EditorClosing();
      WindowEditor()->CloseEditorWindow();
      return 1;
    case effIdentify:
      return kIdentifyAnswer;
    case effGetChunk:
      // Index 0 asks for the bank chunk, any other index for the program chunk.
      return GetStateChunk(index == 0, ptr);
    case effSetChunk:
      return SetStateChunk(index == 0, value, ptr);
    case effProcessEvents:
      return ProcessEvents(ptr);
    case effCanBeAutomated:
      return 1;
    case effGetProgramNameIndexed:
      // Answers 1 only for a non-empty name; an out-of-range index still writes the empty text but
      // answers 0.
      return CopyOut(ptr, PresetName(index)) && PresetName(index)[0] ? 1 : 0;
    case effGetInputProperties:
      return PinProperties(index, ptr, true);
    case effGetOutputProperties:
      return PinProperties(index, ptr, false);
    case effGetPlugCategory:
      return IsInstrument() ? kPlugCategSynth : kPlugCategEffect;
    case effSetSpeakerArrangement:
      return SetSpeakerArrangement(value, ptr);
    case effGetEffectName:
      return CopyOut(ptr, EffectName()) ? 1 : 0;
    case effGetVendorString:
      return CopyOut(ptr, VendorName()) ? 1 : 0;
    case effGetProductString:
      return CopyOut(ptr, ProductName()) ? 1 : 0;
    case effVendorSpecific:
      // Only the parameter-display sub-request is served. value is the parameter index and opt a
      // normalized value.
      if (index != effGetParamDisplay || !ptr) return 0;
      // An index out of range writes nothing but still gets the vendor answer.
      if (value >= 0 && value < ParamCount()) {
        Param(static_cast<int>(value))->FormatDisplay(opt, true, static_cast<char*>(ptr));
      }
      return kVendorSpecificAnswer;
    case effCanDo:
      return CanDo(static_cast<const char*>(ptr));
    case effGetVstVersion:
      return 2400;
    case effGetMidiKeyName: {
      if (!ptr) return 0;
      MidiKeyName* key = static_cast<MidiKeyName*>(ptr);
      // Cleared first, so a key without a name leaves empty text.
      key->keyName[0] = '\0';
      return NoteNameForKey(key->thisKeyNumber, key->keyName) ? 1 : 0;
    }
    case effGetSpeakerArrangement:
      // value and ptr each hold the address of a pointer slot. Each slot receives the address of a
      // member arrangement.
      if (value) *reinterpret_cast<VstSpeakerArrangement**>(value) = &mInputArrangement;
      if (ptr) *static_cast<VstSpeakerArrangement**>(ptr) = &mOutputArrangement;
      return 1;
    default:
      return 0;
  }
}

// Matches whole words exactly. Time info is always accepted, the MIDI words only when the plug-in
// does MIDI, and unknown words answer 0.
VstIntPtr IPlugVST::CanDo(const char* text) {
  if (!text) return 0;
  TRACE_POINT("IPlugVST::VSTDispatcher", "VSTCanDo(%s)", text);
  auto is = [text](const char* word) { return std::strcmp(text, word) == 0; };
  if (is("receiveVstTimeInfo")) return 1;
  if (mDoesMidi && (is("sendVstEvents") || is("sendVstMidiEvent") || is("receiveVstEvents") ||
                    is("receiveVstMidiEvent"))) {
    return 1;
  }
  if (is("hasCockosExtensions") || is("hasCockosViewAsConfig")) return kCockosAnswer;
  return 0;
}

VstIntPtr IPlugVST::PinProperties(VstInt32 index, void* ptr, bool input) {
  const int count = input ? InputChannelCount() : OutputChannelCount();
  if (!ptr || index < 0 || index >= count) return 0;
  VstPinProperties* pin = static_cast<VstPinProperties*>(ptr);
  pin->flags = kVstPinIsActive;
  // Each even pin with a partner is flagged stereo. With three outputs, pin 0 is stereo and pin 2
  // is not.
  if (index % 2 == 0 && index < count - 1) pin->flags |= kVstPinIsStereo;
  // Labels count from 1: pin 0 is "Input 1".
  std::snprintf(pin->label, sizeof pin->label, input ? "Input %d" : "Output %d", index + 1);
  return 1;
}

VstIntPtr IPlugVST::SetSpeakerArrangement(VstIntPtr value, void* ptr) {
  // A channel count outside the slots is read as the nearest end.
  auto channels = [](const VstSpeakerArrangement* arrangement, int slots) {
    // Example: a host asking for 6 channels on a 2-channel side gets 2, and -1 gets 0.
    return arrangement->numChannels < 0 ? 0 : (arrangement->numChannels > slots ? slots : arrangement->numChannels);
  };
  if (const auto* in = reinterpret_cast<const VstSpeakerArrangement*>(value)) {
    int n = channels(in, InputChannelCount());
    // The first n channels are connected and the rest disconnected; a null side is left as it was.
    ConnectInputs(0, n, true);
    ConnectInputs(n, InputChannelCount() - n, false);
  }
  if (const auto* out = static_cast<const VstSpeakerArrangement*>(ptr)) {
    int n = channels(out, OutputChannelCount());
    ConnectOutputs(0, n, true);
    ConnectOutputs(n, OutputChannelCount() - n, false);
  }
  return 1;
}

// Answers 1 for any non-null list, whatever its entries were.
VstIntPtr IPlugVST::ProcessEvents(void* ptr) {
  if (!ptr) return 0;
  VstEvents* events = static_cast<VstEvents*>(ptr);
  // The record declares two entries; hosts append as many as numEvents says.
  VstEvent* const* list = events->events;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    VstEvent* event = list[i];
    // Null entries are skipped.
    if (!event) continue;
    if (event->type == kVstMidiType) {
      const VstMidiEvent* midi = reinterpret_cast<const VstMidiEvent*>(event);
      // MIDI events reach the plug-in with their frame offset and three data bytes.
      HandleMidiMessage({midi->deltaFrames, static_cast<uint8_t>(midi->midiData[0]),
                         static_cast<uint8_t>(midi->midiData[1]), static_cast<uint8_t>(midi->midiData[2])});
    } else {
      VstEvents single{};
      single.numEvents = 1;
      single.events[0] = event;
      // Any other event type is passed back to the host one at a time.
      CallHost(audioMasterProcessEvents, 0, 0, &single);
    }
  }
  return 1;
}
