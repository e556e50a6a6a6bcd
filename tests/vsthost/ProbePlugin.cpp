// A tiny VST 2.4 plug-in that the vsthost tests drive: a gain of twice the
// "Gain" parameter, three programs, a 12-byte chunk, and a product string
// that reports what the host told it.
#include <cstdio>
#include <cstring>
#include <string>

#include "VstInterface.h"

#if defined(_WIN32)
// On Windows the entry points are exported with dllexport. Elsewhere they are given default
// visibility.
#define PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr VstInt32 kProbeId = VstFourCC('F', 'p', 'r', 'b');
constexpr VstInt32 kChunkMagic = VstFourCC('p', 'r', 'b', '1');
constexpr int kNumParams = 2;
constexpr int kNumPrograms = 3;
// These values are written into parameter 0 on effSetProgram. The applied gain is twice the value,
// so the three programs give gains of 1.0, 0.5 and 0.0.
constexpr float kProgramGain[kNumPrograms] = {0.5f, 0.25f, 0.0f};

// One Probe exists for each entry-point call. It is created by CreateProbe, reached through
// effect.object, and deleted at effClose, which also ends the life of the AEffect it contains.
struct Probe {
  AEffect effect{};
  audioMasterCallback host = nullptr;
  float params[kNumParams] = {0.5f, 0.0f};
  int program = 0;
  std::string programNames[kNumPrograms] = {"Unity", "Half", "Mute"};
  std::string seen;  // what the host answered at effOpen
  VstIntPtr versionAtEntry = 0;  // asked before the host knows the AEffect
  // The chunk buffer lives in the Probe, so the pointer handed out by effGetChunk stays valid
  // until the next effGetChunk or effClose.
  unsigned char chunk[12] = {};
};

Probe* Of(AEffect* effect) { return static_cast<Probe*>(effect->object); }

void Copy(void* ptr, const std::string& text) { std::strcpy(static_cast<char*>(ptr), text.c_str()); }

// Host identification as the framework does it: a version only with a name.
void AskHost(Probe* p) {
  // The buffer is zeroed so that a host that writes nothing leaves an empty product. In that case
  // the version is never asked for and is reported as 0.
  char product[kVstMaxProductStrLen] = {};
  p->host(&p->effect, audioMasterGetProductString, 0, 0, product, 0.0f);
  const VstIntPtr version =
      product[0] ? p->host(&p->effect, audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f) : 0;
  // Example result: "host=NAME version=41201 entry=41201".
  p->seen = "host=" + std::string(product) + " version=" + std::to_string(version) +
            " entry=" + std::to_string(p->versionAtEntry);
}

VstIntPtr Dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float) {
  Probe* p = Of(effect);
  char text[32];
  switch (opcode) {
    case effOpen: AskHost(p); return 0;
    // After effClose the AEffect is freed together with the Probe, so the host must not call into
    // it again.
    case effClose: delete p; return 0;
    case effSetProgram:
      // An out-of-range program is ignored, and the current program is left unchanged.
      if (value < 0 || value >= kNumPrograms) return 0;
      p->program = static_cast<int>(value);
      // Selecting a program overwrites any gain set earlier through setParameter.
      p->params[0] = kProgramGain[value];
      return 0;
    case effGetProgram: return p->program;
    // The new name applies to the current program only.
    case effSetProgramName: p->programNames[p->program] = static_cast<const char*>(ptr); return 0;
    case effGetProgramName: Copy(ptr, p->programNames[p->program]); return 0;
    case effGetProgramNameIndexed:
      if (index < 0 || index >= kNumPrograms) return 0;
      Copy(ptr, p->programNames[index]);
      return 1;
    case effGetParamName:
      if (index == 0) Copy(ptr, "Gain");
      if (index == 1) Copy(ptr, "A parameter with a long name");
      return 0;
    case effGetParamLabel: Copy(ptr, index == 0 ? "x" : ""); return 0;
    case effGetParamDisplay:
      if (index < 0 || index >= kNumParams) return 0;
      // The display is twice the normalized value: 0.75 is shown as "1.500".
      std::snprintf(text, sizeof text, "%.3f", 2.0 * p->params[index]);
      Copy(ptr, text);
      return 0;
    case effGetChunk: {
      // Layout: bytes 0–3 hold the magic and bytes 4–11 hold the two float parameters. The pointer
      // is handed back through ptr, and the size, 12, is the return value.
      std::memcpy(p->chunk, &kChunkMagic, 4);
      std::memcpy(p->chunk + 4, p->params, 8);
      *static_cast<void**>(ptr) = p->chunk;
      return sizeof p->chunk;
    }
    case effSetChunk: {
      VstInt32 magic = 0;
      // Only a non-null chunk of exactly 12 bytes is accepted. The chunk kind passed in index is
      // not looked at.
      if (value != sizeof p->chunk || !ptr) return 0;
      std::memcpy(&magic, ptr, 4);
      // A wrong magic returns 0 and leaves the parameters untouched.
      if (magic != kChunkMagic) return 0;
      std::memcpy(p->params, static_cast<const char*>(ptr) + 4, 8);
      return 1;
    }
    case effGetEffectName: Copy(ptr, "Probe"); return 1;
    case effGetVendorString: Copy(ptr, "fernhollow tests"); return 1;
    case effGetProductString: Copy(ptr, p->seen); return 1;
    case effGetVendorVersion: return 1;
    case effGetPlugCategory: return kPlugCategEffect;
    case effGetVstVersion: return 2400;
    default: return 0;
  }
}

template <typename Sample>
void Process(AEffect* effect, Sample** in, Sample** out, VstInt32 frames, bool accumulate) {
  // The gain is read once per call, as twice parameter 0. Both channels are always processed,
  // matching numInputs and numOutputs of 2.
  const Sample gain = static_cast<Sample>(2.0f * Of(effect)->params[0]);
  for (int c = 0; c < 2; ++c) {
    // The accumulating variant adds to whatever the output already holds. The replacing variants
    // overwrite it.
    for (VstInt32 i = 0; i < frames; ++i) out[c][i] = in[c][i] * gain + (accumulate ? out[c][i] : 0);
  }
}

void ProcessReplacing(AEffect* e, float** in, float** out, VstInt32 n) { Process(e, in, out, n, false); }
void ProcessAccumulating(AEffect* e, float** in, float** out, VstInt32 n) { Process(e, in, out, n, true); }
void ProcessDouble(AEffect* e, double** in, double** out, VstInt32 n) { Process(e, in, out, n, false); }

void SetParameter(AEffect* effect, VstInt32 index, float value) {
  // Out-of-range indices are ignored on set and read as 0 on get.
  if (index >= 0 && index < kNumParams) Of(effect)->params[index] = value;
}

float GetParameter(AEffect* effect, VstInt32 index) {
  return index >= 0 && index < kNumParams ? Of(effect)->params[index] : 0.0f;
}

AEffect* CreateProbe(audioMasterCallback host) {
  Probe* p = new Probe;
  p->host = host;
  // The vendor version is asked for with a null effect, before the host has the AEffect. The
  // answer is kept as versionAtEntry for the product string.
  p->versionAtEntry = host(nullptr, audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f);
  AEffect& e = p->effect;
  e.magic = kEffectMagic;
  e.dispatcher = Dispatcher;
  // The legacy process slot gets the accumulating variant.
  e.process = ProcessAccumulating;
  e.setParameter = SetParameter;
  e.getParameter = GetParameter;
  e.numPrograms = kNumPrograms;
  e.numParams = kNumParams;
  e.numInputs = 2;
  e.numOutputs = 2;
  // These flags advertise the replacing and double-replacing callbacks and chunk-based state.
  e.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsProgramChunks;
  e.ioRatio = 1.0f;
  e.object = p;
  e.uniqueID = kProbeId;
  e.version = 1;
  e.processReplacing = ProcessReplacing;
  e.processDoubleReplacing = ProcessDouble;
  return &e;
}

}  // namespace

// Both exported entries call CreateProbe, so every call yields a new, independent instance.
PROBE_EXPORT AEffect* VSTPluginMain(audioMasterCallback host) { return CreateProbe(host); }
// "main" cannot be declared in C++ with this signature: name the symbol.
PROBE_EXPORT AEffect* ProbeMain(audioMasterCallback host) __asm__("main");
AEffect* ProbeMain(audioMasterCallback host) { return CreateProbe(host); }
