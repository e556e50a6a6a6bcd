// libFuzzer target: one instance of the plug-in this binary is linked with,
// created through the exported entry point and driven through its AEffect
// record by a random sequence of host requests (the input format is in
// make_seeds.py). A violated invariant aborts with its line:
//   - text opcodes write at most 256 bytes into the host's buffer;
//   - effSetChunk loads exactly what the state format says (values clamped,
//     NaNs skipped, a short block cut off, bad lengths refused) and answers
//     accordingly;
//   - a state saved with effGetChunk has the documented layout and, loaded
//     into another instance (fresh the first time in an input), gives back
//     every value (clamped into its range);
//   - the output is finite while every parameter is in range, the boosts
//     add up to at most 360 dB (only Tonarium's 108 bands can exceed that),
//     no finite sample beyond any signal's level (above 1e6) has gone in and
//     the block's own input is finite: infinities and NaNs in earlier blocks
//     must leave nothing behind;
//   - effSetProgram selects the program; effSetProgramName keeps 255
//     characters.
// Crashes, sanitizer reports and hangs are libFuzzer's to catch.
//
// Host records: where an opcode's ptr (or value) must point at a record of a
// given type (ERect**, void**, VstEvents*, VstPinProperties*,
// VstSpeakerArrangement* and **, MidiKeyName*, text buffers), the harness
// passes a well-formed record of that type with random contents, or null. A
// host that passes anything else is outside any contract. Every other opcode
// gets a buffer of random size and contents. effEditOpen gets no parent
// window, and effClose is sent once, at the end.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "IPlugStateHeader.h"
#include "IPlugVST.h"
#include "IPlugVSTEntry.h"

namespace {

constexpr size_t kTextBuffer = 512;  // what the harness gives for a text
constexpr size_t kTextLimit = 256;   // what the plug-in may write into it
constexpr int kMaxFrames = 4096;
// Work per input, kept small so that the fuzzer tries many inputs a second:
// the requests, and the frames of all blocks together, as many as make the
// work of 16 bands over 2048 frames (Tonarium's 108 bands get 303). Many
// short blocks reach the engine's per-chunk states as well as a few long
// ones.
constexpr int kFramesPerInput = 2048 * 16 / FUZZ_BANDS;
constexpr int kStepsPerInput = 16;
// A host's event list is as long as it needs, beyond the record's two
// declared entries.
constexpr int kMaxEvents = 8;

[[noreturn]] void Fail(const char* what, int line) {
  std::fprintf(stderr, "PluginFuzzer.cpp:%d: invariant violated: %s\n", line, what);
  std::abort();
}

// FUZZ_LOG=1 in the environment prints every request, to read a crash input.
bool gLog = false;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  if (!gLog) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) Fail(#condition, __LINE__); \
  } while (0)

// ---- The host. Its identity and transport come from the input.

struct FuzzHost {
  char product[64];
  VstIntPtr vendorVersion;
  VstTimeInfo time;
};

FuzzHost gHost;

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case audioMasterVersion:
      return 2400;
    case audioMasterGetProductString:
      if (ptr) std::memcpy(ptr, gHost.product, sizeof gHost.product);
      return gHost.product[0] ? 1 : 0;
    case audioMasterGetVendorVersion:
      return gHost.vendorVersion;
    case audioMasterGetTime:
      return reinterpret_cast<VstIntPtr>(&gHost.time);
    case audioMasterProcessEvents:
      return 1;
    default:
      return 0;
  }
}

// ---- Numbers from the input.

// Mostly small (parameter, program and pin indices, short lengths), sometimes
// negative, sometimes anything.
int64_t Number(FuzzInput& in) {
  uint8_t b = in.U8();
  if (b < 0xF0) return b;
  switch (b) {
    case 0xF0: return in.U16();
    case 0xF1: return in.I32();
    case 0xF2: return in.I64();
    default: return 0xEF - static_cast<int64_t>(b);  // -4 to -16
  }
}

int32_t Index(FuzzInput& in) { return static_cast<int32_t>(Number(in)); }

// A normalized value: mostly inside 0..1, else any float (NaN and infinities included).
float NormalizedValue(FuzzInput& in) {
  return in.U8() & 1 ? in.F32() : static_cast<float>(in.U16()) / 65535.0f;
}

// ---- The instance.

class Instance {
 public:
  Instance() : mEffect(VSTPluginMain(HostCallback)) {
    FUZZ_CHECK(mEffect && mEffect->magic == kEffectMagic && mEffect->object);
  }
  ~Instance() { Dispatch(effClose); }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  AEffect* Effect() { return mEffect; }
  IPlugVST& Plug() { return *static_cast<IPlugVST*>(mEffect->object); }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) {
    Log("dispatch %d index %d value %lld opt %g ptr %p\n", opcode, index, static_cast<long long>(value),
        static_cast<double>(opt), ptr);
    return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
  }

  std::vector<double> Values() {
    std::vector<double> values;
    for (int i = 0; i < Plug().ParamCount(); ++i) values.push_back(Plug().Param(i)->PlainValue());
    return values;
  }
  // The most the filters and the output gain can amplify, in dB: every
  // boost added up. Tonarium's 108 bands, all boosted, exceed what single
  // precision holds (about 770 dB) by design.
  double GainBudget() {
    double db = 0.0;
    for (int i = 0; i < Plug().ParamCount(); ++i) {
      const IPlugParam* p = Plug().Param(i);
      if (std::strcmp(p->Label(), "dB") == 0 && p->PlainValue() > 0.0) db += p->PlainValue();
    }
    return db;
  }
  bool ValuesInRange() {
    for (int i = 0; i < Plug().ParamCount(); ++i) {
      const IPlugParam* p = Plug().Param(i);
      if (!(p->PlainValue() >= p->Minimum() && p->PlainValue() <= p->Maximum())) return false;
    }
    return true;
  }
  double Clamped(int i, double v) {
    const IPlugParam* p = Plug().Param(i);
    return v < p->Minimum() ? p->Minimum() : (v > p->Maximum() ? p->Maximum() : v);
  }

  int framesLeft = kFramesPerInput;
  // Where saved states are loaded: made fresh on first use, then kept for
  // the input (a plug-in costs more to make than any request).
  std::unique_ptr<Instance> peer;
  // Once a sample beyond any signal's level or an out-of-range parameter has
  // been through the filters, their history may hold huge finite values.
  bool historyClean = true;

 private:
  AEffect* mEffect;
};

// Reads every byte, for AddressSanitizer to check that the memory is there.
bool Touch(const void* data, VstIntPtr size) {
  const volatile uint8_t* bytes = static_cast<const uint8_t*>(data);
  int64_t sum = 0;
  for (VstIntPtr k = 0; k < size; ++k) sum += bytes[k];
  return sum >= 0;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameValues(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameBits(a[i], b[i])) return false;
  }
  return true;
}

// ---- State chunks.

struct LoadPrediction {
  std::vector<double> values;
  VstIntPtr answer;
};

// What effSetChunk with these bytes must do to the values, by the state format.
LoadPrediction PredictLoad(Instance& inst, const uint8_t* bytes, VstIntPtr size) {
  LoadPrediction p{inst.Values(), 0};
  if (!bytes || size <= 0 || size > IPlugVST::kMaxStateChunkBytes) return p;
  int64_t pos = 0;
  int32_t magic = 0;
  if (size >= 4) std::memcpy(&magic, bytes, 4);
  if (size >= 4 && magic == kStateMagic) pos = size >= 8 ? 8 : -1;
  for (size_t i = 0; i < p.values.size() && pos >= 0; ++i) {
    double v = 0.0;
    if (pos + 8 > size) {
      pos = -1;
    } else {
      std::memcpy(&v, bytes + pos, sizeof v);
      pos += 8;
    }
    if (!std::isnan(v)) p.values[i] = inst.Clamped(static_cast<int>(i), v);
  }
  p.answer = pos >= 0 ? 1 : 0;
  return p;
}

void LoadChunk(Instance& inst, VstInt32 index, const uint8_t* bytes, VstIntPtr size) {
  const int program = inst.Plug().CurrentPreset();
  LoadPrediction expected = PredictLoad(inst, bytes, size);
  VstIntPtr answer = inst.Dispatch(effSetChunk, index, size, const_cast<uint8_t*>(bytes));
  FUZZ_CHECK(answer == expected.answer);
  FUZZ_CHECK(SameValues(inst.Values(), expected.values));
  FUZZ_CHECK(inst.Plug().CurrentPreset() == program);
}

void AppendDouble(std::vector<uint8_t>& bytes, double v) {
  uint8_t raw[8];
  std::memcpy(raw, &v, sizeof raw);
  bytes.insert(bytes.end(), raw, raw + sizeof raw);
}

void AppendInt32(std::vector<uint8_t>& bytes, int32_t v) {
  uint8_t raw[4];
  std::memcpy(raw, &v, sizeof raw);
  bytes.insert(bytes.end(), raw, raw + sizeof raw);
}

// A parameter value for a state block: in range, out of range, special.
double BlockValue(FuzzInput& in, const IPlugParam& p) {
  switch (in.U8() % 6) {
    case 0: return p.Minimum() + (p.Maximum() - p.Minimum()) * (in.U16() / 65535.0);
    case 1: return in.F64();
    case 2: return std::numeric_limits<double>::infinity();
    case 3: return -std::numeric_limits<double>::infinity();
    case 4: return std::numeric_limits<double>::quiet_NaN();
    default: return p.Maximum() + (p.Maximum() - p.Minimum()) * static_cast<int8_t>(in.U8());
  }
}

// A state of the documented shape (with or without header, any number of
// values), or a refused request: a bad length or no data.
void SetChunkOp(FuzzInput& in, Instance& inst) {
  const VstInt32 index = in.U8() & 1 ? 0 : 1;
  const uint8_t form = in.U8() % 5;
  std::vector<uint8_t> bytes;
  if (form == 0 || form == 1) {
    AppendInt32(bytes, kStateMagic);
    AppendInt32(bytes, form == 0 ? kStateVersion : in.I32());
  }
  const int count = in.U16() % (inst.Plug().ParamCount() + 4);
  for (int i = 0; i < count; ++i) AppendDouble(bytes, BlockValue(in, *inst.Plug().Param(i % inst.Plug().ParamCount())));
  if (form <= 2) {
    LoadChunk(inst, index, bytes.data(), static_cast<VstIntPtr>(bytes.size()));
    return;
  }
  static constexpr VstIntPtr kBadLengths[] = {0,
                                              -1,
                                              std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<VstIntPtr>::min(),
                                              IPlugVST::kMaxStateChunkBytes + 1,
                                              VstIntPtr{1} << 31,
                                              std::numeric_limits<VstIntPtr>::max()};
  const VstIntPtr size = form == 3 ? kBadLengths[in.U8() % (sizeof kBadLengths / sizeof kBadLengths[0])]
                                   : static_cast<VstIntPtr>(bytes.size());
  LoadChunk(inst, index, form == 3 ? bytes.data() : nullptr, size);
}

// Saves the state, checks its layout, and loads it into the peer instance
// or, straight from the plug-in's own buffer, back into this one.
void RoundTripOp(FuzzInput& in, Instance& inst) {
  const uint8_t mode = in.U8();
  const VstInt32 index = mode & 1 ? 0 : 1;
  void* data = nullptr;
  const VstIntPtr size = inst.Dispatch(effGetChunk, index, 0, &data);
  const int n = inst.Plug().ParamCount();
  FUZZ_CHECK(size == 8 + 8 * static_cast<VstIntPtr>(n) && data);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  int32_t header[2];
  std::memcpy(header, bytes, sizeof header);
  FUZZ_CHECK(header[0] == kStateMagic && header[1] == kStateVersion);
  std::vector<double> saved(n);
  std::memcpy(saved.data(), bytes + 8, 8 * static_cast<size_t>(n));
  FUZZ_CHECK(SameValues(saved, inst.Values()));

  if (mode & 2) {
    LoadChunk(inst, index, bytes, size);
    return;
  }
  std::vector<uint8_t> copy(bytes, bytes + size);
  if (!inst.peer) {
    inst.peer = std::make_unique<Instance>();
    inst.peer->Dispatch(effOpen);
  }
  Instance& peer = *inst.peer;
  FUZZ_CHECK(peer.Dispatch(effSetChunk, mode & 4 ? 0 : 1, size, copy.data()) == 1);
  for (int i = 0; i < n; ++i) FUZZ_CHECK(SameBits(peer.Plug().Param(i)->PlainValue(), inst.Clamped(i, saved[i])));
}

// ---- Audio.

// Samples from a 32-bit seed: audio levels, louder, anything, or silence.
template <class Sample>
void FillSamples(Sample* out, int frames, uint8_t kind, uint32_t seed) {
  uint32_t x = seed | 1;
  for (int k = 0; k < frames; ++k) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    float v = 0.0f;
    switch (kind % 4) {
      case 0: v = static_cast<float>(static_cast<int32_t>(x)) / 2147483648.0f; break;
      case 1: v = static_cast<float>(static_cast<int32_t>(x)) / 536870912.0f; break;
      case 2: std::memcpy(&v, &x, sizeof x); break;
      default: break;
    }
    out[k] = static_cast<Sample>(v);
  }
}

// Far louder than any signal; with the gain budget below it leaves single
// precision some 14 decades for the filters' transients.
constexpr double kLoudest = 1e6;
constexpr double kGainBudgetDb = 360.0;

// NaNs count as beyond any limit, and with `finiteOnly` as within it.
template <class Sample>
bool AllWithin(const Sample* samples, int frames, double limit, bool finiteOnly = false) {
  for (int k = 0; k < frames; ++k) {
    if (!(std::fabs(samples[k]) <= limit) && !(finiteOnly && !std::isfinite(samples[k]))) return false;
  }
  return true;
}

// The host's channel arrays for one block, every buffer exactly frames long.
// The last input or output pointer may be null, and the outputs may be the
// inputs; outputs start at 0.25, which the accumulating callback adds to.
// Shape bit 0x08 turns one sample of each input into an infinity or a NaN.
template <class Sample>
struct HostBlock {
  std::vector<std::unique_ptr<Sample[]>> buffers;
  std::vector<Sample*> inputs;
  std::vector<Sample*> outputs;

  HostBlock(int nIn, int nOut, int frames, uint8_t shape, uint32_t seed) {
    for (int c = 0; c < nIn; ++c) {
      Sample* in = Buffer(frames);
      FillSamples(in, frames, shape, seed + static_cast<uint32_t>(c));
      if (shape & 0x08 && frames > 0) {
        const Sample spikes[] = {std::numeric_limits<Sample>::quiet_NaN(), std::numeric_limits<Sample>::infinity(),
                                 -std::numeric_limits<Sample>::infinity()};
        in[(seed >> 8) % static_cast<uint32_t>(frames)] = spikes[(seed + c) % 3];
      }
      inputs.push_back(shape & 0x20 && c == nIn - 1 ? nullptr : in);
    }
    for (int c = 0; c < nOut; ++c) {
      const bool shared = shape & 0x10 && c < nIn;
      Sample* out = shared ? inputs[c] : Buffer(frames);
      if (!shared) std::fill(out, out + frames, Sample(0.25));
      outputs.push_back(shape & 0x40 && c == nOut - 1 ? nullptr : out);
    }
  }
  Sample* Buffer(int frames) {
    buffers.emplace_back(new Sample[frames]);
    return buffers.back().get();
  }
  static bool Within(const std::vector<Sample*>& channels, int frames, double limit, bool finiteOnly = false) {
    for (const Sample* p : channels) {
      if (p && !AllWithin(p, frames, limit, finiteOnly)) return false;
    }
    return true;
  }
};

template <class Sample, class Callback>
void RunBlock(Instance& inst, int frames, uint8_t shape, uint32_t seed, Callback callback) {
  AEffect* effect = inst.Effect();
  HostBlock<Sample> block(effect->numInputs, effect->numOutputs, frames, shape, seed);
  inst.historyClean = inst.historyClean && block.Within(block.inputs, frames, kLoudest, true) &&
                      inst.ValuesInRange() && inst.GainBudget() <= kGainBudgetDb;
  const bool mustBeFinite = inst.historyClean && block.Within(block.inputs, frames, kLoudest);
  Log("block of %d frames, %s, shape 0x%02x%s\n", frames, sizeof(Sample) == 4 ? "float" : "double", shape,
      mustBeFinite ? ", must be finite" : "");
  callback(effect, block.inputs.data(), block.outputs.data(), frames);
  if (mustBeFinite && !block.Within(block.outputs, frames, std::numeric_limits<double>::max())) {
    for (size_t c = 0; c < block.outputs.size(); ++c) {
      for (int k = 0; gLog && block.outputs[c] && k < frames; ++k) {
        if (std::isfinite(block.outputs[c][k])) continue;
        Log("output %zu frame %d is %g\n", c, k, static_cast<double>(block.outputs[c][k]));
        break;
      }
    }
    Fail("finite output for finite input, every parameter in range", __LINE__);
  }
}

// One block in one of the three callbacks.
void AudioOp(FuzzInput& in, Instance& inst) {
  const uint8_t callback = in.U8() % 3;
  const int frames = std::min(in.U16() % (kMaxFrames + 1), inst.framesLeft);
  inst.framesLeft -= frames;
  const uint8_t shape = in.U8();
  const uint32_t seed = static_cast<uint32_t>(in.I32());
  AEffect* effect = inst.Effect();
  switch (callback) {
    case 0: RunBlock<float>(inst, frames, shape, seed, effect->processReplacing); break;
    case 1: RunBlock<float>(inst, frames, shape, seed, effect->process); break;
    default: RunBlock<double>(inst, frames, shape, seed, effect->processDoubleReplacing); break;
  }
}

// ---- Any dispatcher call.

// A host text: random bytes of any length, NUL-terminated.
std::vector<char> HostText(FuzzInput& in) {
  std::vector<char> text(in.U16() % 1024 + 1);
  in.Bytes(text.data(), text.size() - 1);
  text.back() = '\0';
  return text;
}

bool IsTextOut(VstInt32 opcode) {
  switch (opcode) {
    case effGetProgramName: case effGetParamLabel: case effGetParamDisplay: case effGetParamName:
    case effGetProgramNameIndexed: case effGetEffectName: case effGetVendorString:
    case effGetProductString: case effVendorSpecific:
      return true;
    default:
      return false;
  }
}

VstEvents* MakeEvents(FuzzInput& in, std::vector<uint8_t>& storage, std::vector<VstMidiEvent>& events) {
  const int count = in.U8() % (kMaxEvents + 1);
  events.resize(count);
  storage.assign(sizeof(VstEvents) + sizeof(VstEvent*) * count, 0);
  VstEvents* list = reinterpret_cast<VstEvents*>(storage.data());
  list->numEvents = count;
  // The entries past the declared two live in the storage behind the record.
  VstEvent** entries = reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
  for (int i = 0; i < count; ++i) {
    in.Bytes(&events[i], sizeof events[i]);
    events[i].type = in.U8() & 1 ? kVstMidiType : kVstSysExType;
    events[i].byteSize = sizeof(VstMidiEvent);
    entries[i] = in.U8() & 1 ? nullptr : reinterpret_cast<VstEvent*>(&events[i]);
  }
  return list;
}

void DispatchOp(FuzzInput& in, Instance& inst) {
  VstInt32 opcode = in.U8();
  if (opcode == 0xFF) opcode = in.I32();
  if (opcode == effClose) return;
  const VstInt32 index = Index(in);
  VstIntPtr value = static_cast<VstIntPtr>(Number(in));
  const float opt = in.F32();
  const bool null = in.U8() == 0;
  void* ptr = nullptr;

  // Records of every shape an opcode may need, kept alive for the call.
  std::vector<char> text;
  ERect* rect = nullptr;
  void* chunk = nullptr;
  std::vector<uint8_t> eventStorage;
  std::vector<VstMidiEvent> events;
  VstPinProperties pin;
  VstSpeakerArrangement arrangements[2];
  VstSpeakerArrangement* arrangementPtrs[2] = {nullptr, nullptr};
  MidiKeyName key;
  std::vector<uint8_t> buffer;
  char fill = 0;

  switch (opcode) {
    case effSetProgramName:
    case effCanDo:
      text = HostText(in);
      ptr = text.data();
      break;
    case effEditGetRect:
      ptr = &rect;
      break;
    case effEditOpen:
      break;
    case effGetChunk:
      ptr = &chunk;
      break;
    case effSetChunk:
      buffer.resize(in.U16() % 4096);
      in.Bytes(buffer.data(), buffer.size());
      value = static_cast<VstIntPtr>(buffer.size());
      LoadChunk(inst, index, null ? nullptr : buffer.data(), value);
      return;
    case effProcessEvents:
      ptr = MakeEvents(in, eventStorage, events);
      break;
    case effGetInputProperties:
    case effGetOutputProperties:
      in.Bytes(&pin, sizeof pin);
      ptr = &pin;
      break;
    case effSetSpeakerArrangement:
      for (VstSpeakerArrangement& a : arrangements) {
        std::memset(&a, 0, sizeof a);
        a.type = in.I32();
        a.numChannels = Index(in);
      }
      value = in.U8() & 1 ? reinterpret_cast<VstIntPtr>(&arrangements[0]) : 0;
      ptr = &arrangements[1];
      break;
    case effGetSpeakerArrangement:
      value = in.U8() & 1 ? reinterpret_cast<VstIntPtr>(&arrangementPtrs[0]) : 0;
      ptr = &arrangementPtrs[1];
      break;
    case effGetMidiKeyName:
      in.Bytes(&key, sizeof key);
      ptr = &key;
      break;
    default:
      if (IsTextOut(opcode)) {
        fill = static_cast<char>(in.U8());
        text.assign(kTextBuffer, fill);
      } else {
        const size_t bytes = in.U16() % 1024;
        text.assign(bytes, static_cast<char>(in.U8()));
      }
      ptr = text.data();
      break;
  }
  if (null) ptr = nullptr;

  const int program = inst.Plug().CurrentPreset();
  const std::string name = inst.Plug().PresetName(program);
  const VstIntPtr answer = inst.Dispatch(opcode, index, value, ptr, opt);

  if (ptr && IsTextOut(opcode)) {
    for (size_t k = kTextLimit; k < kTextBuffer; ++k) FUZZ_CHECK(text[k] == fill);
  }
  switch (opcode) {
    case effGetChunk:
      FUZZ_CHECK(answer == 0 || (answer > 0 && chunk && Touch(chunk, answer)));
      break;
    case effEditGetRect:
      if (answer == 1) FUZZ_CHECK(rect && rect->top == 0 && rect->left == 0);
      break;
    case effGetSpeakerArrangement:
      for (VstSpeakerArrangement* a : arrangementPtrs) FUZZ_CHECK(!a || (a->numChannels >= 0 && a->numChannels <= 8));
      break;
    case effSetProgram:
      if (value >= 0 && value < inst.Effect()->numPrograms) FUZZ_CHECK(inst.Plug().CurrentPreset() == value);
      break;
    case effSetProgramName:
      if (ptr && text[0]) {
        FUZZ_CHECK(std::string(inst.Plug().PresetName(program)) == std::string(text.data()).substr(0, 255));
      } else {
        FUZZ_CHECK(inst.Plug().PresetName(program) == name);
      }
      break;
    default:
      break;
  }
  FUZZ_CHECK(inst.Plug().CurrentPreset() >= 0 && inst.Plug().CurrentPreset() < inst.Effect()->numPrograms);
}

// ---- Operations of their own, for what random calls rarely reach.

void SetParameterOp(FuzzInput& in, Instance& inst) {
  const VstInt32 index = Index(in);
  const float value = NormalizedValue(in);
  Log("setParameter %d %.9g\n", index, static_cast<double>(value));
  inst.Effect()->setParameter(inst.Effect(), index, value);
  const float back = inst.Effect()->getParameter(inst.Effect(), index);
  FUZZ_CHECK(back >= 0.0f && back <= 1.0f);
  if (index >= 0 && index < inst.Effect()->numParams && value >= 0.0f && value <= 1.0f &&
      inst.Plug().Param(index)->ParamKind() == IPlugParam::kDouble) {
    // Exact but for the rounding of min + x * (max - min) and back.
    FUZZ_CHECK(std::fabs(back - value) <= 1e-6f);
  }
}

void ProgramOp(FuzzInput& in, Instance& inst) {
  const int64_t program = Number(in) % 10;
  const int before = inst.Plug().CurrentPreset();
  inst.Dispatch(effSetProgram, 0, static_cast<VstIntPtr>(program));
  const VstIntPtr now = inst.Dispatch(effGetProgram);
  FUZZ_CHECK(now == (program >= 0 && program < inst.Effect()->numPrograms ? program : before));
}

void SampleRateOp(FuzzInput& in, Instance& inst) {
  static constexpr float kRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 32000.0f,
                                     22050.0f, 16000.0f, 11025.0f, 8000.0f};
  const uint8_t pick = in.U8();
  const float rate = pick < 0x80 ? kRates[pick % (sizeof kRates / sizeof kRates[0])] : in.F32();
  inst.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  inst.Dispatch(effSetBlockSize, 0, static_cast<VstIntPtr>(Number(in)));
}

}  // namespace

// Every input makes a plug-in, some two: with the default quarantine
// (256 MB) and memory handed back to the system every few seconds, most
// allocations land on new pages, and their faults cost more than an input's
// work. 32 MB still holds what many inputs free, so a use after free within
// an input is caught as before. ASAN_OPTIONS in the environment still wins.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLog = std::getenv("FUZZ_LOG") != nullptr;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  gHost = FuzzHost{};
  in.Bytes(gHost.product, in.U8() % sizeof gHost.product);
  gHost.product[sizeof gHost.product - 1] = '\0';
  gHost.vendorVersion = in.I32();
  in.Bytes(&gHost.time, sizeof gHost.time);

  Instance inst;
  for (int step = 0; step < kStepsPerInput && !in.Empty(); ++step) {
    switch (in.U8() % 7) {
      case 0: SetParameterOp(in, inst); break;  // cheap, for runs of zeros
      case 1: DispatchOp(in, inst); break;
      case 2: SetChunkOp(in, inst); break;
      case 3: RoundTripOp(in, inst); break;
      case 4: ProgramOp(in, inst); break;
      case 5: AudioOp(in, inst); break;
      default: SampleRateOp(in, inst); break;
    }
  }
  return 0;
}
