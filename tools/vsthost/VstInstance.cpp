/*
 * Wraps one plug-in instance behind VstInstance and forwards each call to the AEffect's dispatcher
 * or to its function pointers. Instantiate calls the entry point while the instance's host context
 * is current on the thread, checks the magic, and only then stores the context in AEffect::user.
 * Text requests go through fixed zeroed buffers that are always terminated, and chunks are copied
 * out of the plug-in's memory. Each process call moves the host context's transport forward by the
 * frames it was given.
 */
#include <algorithm>
#include <cctype>

#include "VstHost.h"

namespace vsthost {

namespace {

// Larger than any text a plug-in has reason to write: preset names alone may
// hold 255 characters.
constexpr size_t kTextBufferSize = 1024;

// The unsigned char cast keeps std::tolower from receiving a negative value, which it does not
// accept.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

const char* AudioCallbackName(AudioCallback callback) {
  switch (callback) {
    case AudioCallback::kFloat: return "float";
    case AudioCallback::kDouble: return "double";
    // kAccumulate and any value outside the enum both end up at the return below.
    case AudioCallback::kAccumulate: break;
  }
  return "accumulate";
}

// The match is case-sensitive; on failure *callback stays as it was.
bool ParseAudioCallback(const std::string& text, AudioCallback* callback) {
  for (AudioCallback c : {AudioCallback::kFloat, AudioCallback::kDouble, AudioCallback::kAccumulate}) {
    if (text == AudioCallbackName(c)) {
      *callback = c;
      return true;
    }
  }
  return false;
}

std::unique_ptr<VstInstance> VstInstance::Create(std::shared_ptr<VstLibrary> library,
                                                 EntryPoint entry, const HostIdentity& identity,
                                                 std::string* error) {
  const VstEntryProc proc = library->Entry(entry, error);
  if (!proc) return nullptr;
  // The path is copied before the library is moved into Instantiate.
  const std::string path = library->Path();
  return Instantiate(proc, std::move(library), identity, path, error);
}

std::unique_ptr<VstInstance> VstInstance::Create(VstEntryProc entry, const HostIdentity& identity,
                                                 std::string* error) {
  return Instantiate(entry, nullptr, identity, "the linked entry point", error);
}

std::unique_ptr<VstInstance> VstInstance::Instantiate(VstEntryProc entry, std::shared_ptr<VstLibrary> library,
                                                      const HostIdentity& identity, const std::string& source,
                                                      std::string* error) {
  std::unique_ptr<VstInstance> instance(new VstInstance(std::move(library), identity));
  {
    // The scope ends with this block, so the thread's previous context is back before effect->user
    // is set.
    HostContextScope scope(&instance->mHost);
    instance->mEffect = entry(&VstHostCallback);
  }
  AEffect* effect = instance->mEffect;
  if (!effect || effect->magic != kEffectMagic) {
    *error = source + (effect ? ": the entry point gave a record without the VST magic"
                              : ": the entry point gave no effect");
    // With mEffect cleared, the destructor returns at once and never sends effClose to the
    // rejected record.
    instance->mEffect = nullptr;  // nothing may be sent to it
    return nullptr;
  }
  effect->user = &instance->mHost;
  return instance;
}

std::unique_ptr<VstInstance> VstInstance::Load(const std::string& path, EntryPoint entry,
                                               const HostIdentity& identity, std::string* error) {
  std::shared_ptr<VstLibrary> library = VstLibrary::Load(path, error);
  return library ? Create(std::move(library), entry, identity, error) : nullptr;
}

VstInstance::~VstInstance() {
  // After Close, or after a failed Instantiate, mEffect is null and nothing is sent.
  if (!mEffect) return;
  if (mMainsOn) SetMains(false);
  Close();
}

VstIntPtr VstInstance::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void VstInstance::Open() { Dispatch(effOpen); }

void VstInstance::Close() {
  Dispatch(effClose);
  // Clearing the pointer is what stops the destructor from sending effClose a second time.
  mEffect = nullptr;
}

void VstInstance::SetSampleRate(double rate) {
  mHost.SetSampleRate(rate);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void VstInstance::SetBlockSize(VstInt32 frames) {
  mHost.SetBlockSize(frames);
  Dispatch(effSetBlockSize, 0, frames);
}

void VstInstance::SetMains(bool on) {
  Dispatch(effMainsChanged, 0, on ? 1 : 0);
  mMainsOn = on;
}

std::string VstInstance::Text(VstInt32 opcode, VstInt32 index) {
  std::vector<char> buffer(kTextBufferSize, '\0');
  Dispatch(opcode, index, 0, buffer.data());
  // The last byte is forced to zero, so a plug-in that fills all 1024 bytes still gives a
  // terminated string.
  buffer.back() = '\0';
  return buffer.data();
}

std::string VstInstance::EffectName() { return Text(effGetEffectName, 0); }
std::string VstInstance::VendorString() { return Text(effGetVendorString, 0); }
std::string VstInstance::ProductString() { return Text(effGetProductString, 0); }

VstIntPtr VstInstance::CanDo(const std::string& text) {
  // The dispatcher takes a non-const pointer, so the question is asked from a local, writable
  // copy.
  std::string question = text;
  return Dispatch(effCanDo, 0, 0, &question[0]);
}

int VstInstance::FindParameter(const std::string& name) {
  int match = -1;
  int matches = 0;
  // The first exact match wins at once. Case-insensitive matches are only counted: with "Gain" and
  // "gain", looking for "GAIN" counts two and gives -1, while looking for "gain" returns 1 at the
  // exact match.
  for (int i = 0; i < NumParams(); ++i) {
    const std::string candidate = ParamName(i);
    if (candidate == name) return i;
    if (EqualIgnoringCase(candidate, name)) {
      match = i;
      ++matches;
    }
  }
  return matches == 1 ? match : -1;
}

void VstInstance::SetProgramName(const std::string& name) {
  // The plug-in gets a writable, terminated copy of the name.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  Dispatch(effSetProgramName, 0, 0, buffer.data());
}

std::string VstInstance::ProgramNameIndexed(int index, VstIntPtr* answer) {
  std::vector<char> buffer(kTextBufferSize, '\0');
  // The program index goes in index and -1 in value, and the plug-in's raw answer is kept for the
  // caller.
  const VstIntPtr result = Dispatch(effGetProgramNameIndexed, index, -1, buffer.data());
  if (answer) *answer = result;
  buffer.back() = '\0';
  return buffer.data();
}

std::vector<uint8_t> VstInstance::GetChunk(ChunkKind kind) {
  void* data = nullptr;
  // Index 0 asks for the bank and 1 for the program. The plug-in writes a pointer to memory it
  // owns into data and returns the size, so the bytes are copied out at once.
  const VstIntPtr size = Dispatch(effGetChunk, kind == ChunkKind::kBank ? 0 : 1, 0, &data);
  // A zero or negative size, or no pointer, both give an empty vector.
  if (size <= 0 || !data) return {};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr VstInstance::SetChunk(ChunkKind kind, const std::vector<uint8_t>& bytes) {
  // The plug-in gets its own copy: it may keep reading it until the call returns.
  std::vector<uint8_t> copy(bytes);
  return Dispatch(effSetChunk, kind == ChunkKind::kBank ? 0 : 1,
                  static_cast<VstIntPtr>(copy.size()), copy.empty() ? nullptr : copy.data());
}

bool VstInstance::HasCallback(AudioCallback callback) const {
  switch (callback) {
    case AudioCallback::kFloat: return mEffect->processReplacing != nullptr;
    case AudioCallback::kDouble: return mEffect->processDoubleReplacing != nullptr;
    case AudioCallback::kAccumulate: break;
  }
  return mEffect->process != nullptr;
}

bool VstInstance::ProcessReplacing(float** inputs, float** outputs, VstInt32 frames) {
  if (!mEffect->processReplacing) return false;
  mEffect->processReplacing(mEffect, inputs, outputs, frames);
  // The transport moves forward only after the plug-in has processed the block, so the block's own
  // GetTime calls see its starting position.
  mHost.Advance(frames);
  return true;
}

bool VstInstance::ProcessDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  if (!mEffect->processDoubleReplacing) return false;
  mEffect->processDoubleReplacing(mEffect, inputs, outputs, frames);
  mHost.Advance(frames);
  return true;
}

bool VstInstance::ProcessAccumulating(float** inputs, float** outputs, VstInt32 frames) {
  if (!mEffect->process) return false;
  mEffect->process(mEffect, inputs, outputs, frames);
  mHost.Advance(frames);
  return true;
}

}  // namespace vsthost
