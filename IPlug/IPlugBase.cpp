/*
 * Builds the plug-in base from its identity and a channel-configuration text, and supplies the
 * default hooks, parameter lookup, version and I/O checks, editor attachment and channel
 * connection. The constructor sizes the pointer arrays once and points each channel's slot into
 * them. SetBlockFrames then sizes every scratch buffer and the silence and discard buffers.
 * ConnectInputs and ConnectOutputs mark channels and bind the unconnected slots to their scratch.
 */
#include "IPlugBase.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "DebugTrace.h"
#include "IGraphics.h"
#include "IPlugText.h"

namespace {

// Scratch buffers never grow beyond this, whatever block size a host
// announces; longer blocks are run in pieces.
constexpr int kMaxScratchFrames = 65536;

}  // namespace

IPlugBase::IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                     const char* productName, const char* vendorName, int vendorVersion,
                     int uniqueId, int vendorId, int latency, bool doesChunks, bool isInstrument)
    : mUniqueId(uniqueId),
      mVendorId(vendorId),
      mVendorVersion(vendorVersion),
      mDoesChunks(doesChunks),
      mIsInstrument(isInstrument),
      mLatency(latency) {
  TRACE_POINT("IPlugBase::IPlugBase", "%s:%s", effectName ? effectName : "", TraceTimestamp());

  for (int i = 0; i < nParams; ++i) mParams.push_back(std::make_unique<IPlugParam>());
  for (int i = 0; i < nPresets; ++i) {
    auto preset = std::make_unique<IPlugPreset>();
    // Presets start uninitialised and are named by their one-based number, e.g. index 0 becomes "-
    // 1 -".
    std::snprintf(preset->name, sizeof preset->name, "- %d -", i + 1);
    mPresets.push_back(std::move(preset));
  }
  CopyText(mEffectName, effectName);
  CopyText(mProductName, productName);
  CopyText(mVendorName, vendorName);

  int maxIn = 0;
  int maxOut = 0;
  // Configurations are in-out pairs separated by spaces, e.g. "1-1 2-2" gives two entries and two
  // input and two output channels, the largest counts seen; a null text gives no channels.
  for (const char* p = channelIOStr; p;) {
    int nIn = 0;
    int nOut = 0;
    int fields = std::sscanf(p, "%d-%d", &nIn, &nOut);
    assert(fields == 2 && "sscanf(channelIOStr, \"%d-%d\", &nIn, &nOut) == 2");
    // Without assertions, a malformed pair ends the list and keeps the pairs read before it.
    if (fields != 2) break;
    mChannelIO.push_back({nIn, nOut});
    maxIn = std::max(maxIn, nIn);
    maxOut = std::max(maxOut, nOut);
    p = std::strchr(p, ' ');
    if (p) ++p;
  }

  mInputPtrs.assign(maxIn, nullptr);
  mOutputPtrs.assign(maxOut, nullptr);
  mFloatInputPtrs.assign(maxIn, nullptr);
  mFloatOutputPtrs.assign(maxOut, nullptr);
  mInChannels.resize(maxIn);
  mOutChannels.resize(maxOut);
  // Slots hold addresses inside mInputPtrs and mOutputPtrs, so resizing those vectors afterwards
  // would leave every slot dangling.
  for (int i = 0; i < maxIn; ++i) mInChannels[i].slot = &mInputPtrs[i];
  for (int i = 0; i < maxOut; ++i) mOutChannels[i].slot = &mOutputPtrs[i];
}

// The editor goes first: its controls refer to the parameters.
IPlugBase::~IPlugBase() { mEditor.reset(); }

// The default hooks only take the instance lock, so a caller on another thread waits for a running
// block.
void IPlugBase::ResetState() { IPlugLockGuard lock(mLock); }

void IPlugBase::ParamChanged(int) { IPlugLockGuard lock(mLock); }

void IPlugBase::SetActive(bool) { IPlugLockGuard lock(mLock); }

void IPlugBase::ProcessBlock(double** inputs, double** outputs, int frames) {
  int nIn = InputChannelCount();
  int nOut = OutputChannelCount();
  int i = 0;
  // memmove, since an input and its output may be one buffer; e.g. 1 in and 2 out copies input 0
  // to output 0 and zeroes output 1.
  for (; i < nIn && i < nOut; ++i) std::memmove(outputs[i], inputs[i], sizeof(double) * frames);
  for (; i < nOut; ++i) std::memset(outputs[i], 0, sizeof(double) * frames);
}

bool IPlugBase::NoteNameForKey(int, char* text) {
  if (text) *text = '\0';
  return false;
}

IPlugParam* IPlugBase::Param(int idx) {
  return idx >= 0 && idx < ParamCount() ? mParams[idx].get() : nullptr;
}

int IPlugBase::PluginVersion(bool decimal) const {
  if (!decimal) return mVendorVersion;
  // E.g. 0x00010203 gives 1 * 10000 + 2 * 100 + 3 = 10203.
  int major = (mVendorVersion >> 16) & 0xFFFF;
  int minor = (mVendorVersion >> 8) & 0xFF;
  int revision = mVendorVersion & 0xFF;
  return major * 10000 + minor * 100 + revision;
}

void IPlugBase::NotifyAllParamsChanged() {
  IPLUG_ASSERT_LOCK_HELD(mLock);
  // Pass raises mNotifyingAll for the loop and lowers it on exit, also when a ParamChanged throws.
  struct Pass {
    bool& on;
    explicit Pass(bool& flag) : on(flag) { on = true; }
    ~Pass() { on = false; }
  } pass(mNotifyingAll);
  for (int i = 0; i < ParamCount(); ++i) ParamChanged(i);
}

bool IPlugBase::LegalIO(int inputs, int outputs) const {
  bool legal = false;
  for (const IPlugChannelIO& io : mChannelIO) {
    // A negative count matches any configuration, e.g. LegalIO(-1, 2) accepts a "1-2" entry.
    if ((inputs < 0 || inputs == io.inputs) && (outputs < 0 || outputs == io.outputs)) {
      legal = true;
      break;
    }
  }
  TRACE_POINT("IPlugBase::LegalIO", "%d:%d:%s", inputs, outputs, legal ? "legal" : "illegal");
  return legal;
}

void IPlugBase::SetParameterFromGUI(int idx, double normalizedValue) {
  TRACE_POINT("IPlugBase::SetParameterFromGUI", "%d:%f", idx, normalizedValue);
  IPlugLockGuard lock(mLock);
  IPlugParam* param = Param(idx);
  // An unknown index or a refused value reaches neither the host nor ParamChanged; the host hears
  // of a change before the hook runs.
  if (!param || !param->SetFromNormalized(normalizedValue)) return;
  ReportParamChange(idx, normalizedValue);
  ParamChanged(idx);
}

void IPlugBase::AttachEditor(std::unique_ptr<IGraphics> editor) {
  if (!editor) return;
  IPlugLockGuard lock(mLock);
  // The editor is filled and given surfaces under the lock before it is stored; the move then
  // deletes any earlier editor.
  editor->SetAllParamsFromPlug();
  editor->CreateSurfaces();
  mEditor = std::move(editor);
}

void IPlugBase::SetBlockFrames(int frames) {
  if (frames == mBlockFrames) return;
  // E.g. 0 frames gives 1-frame scratch and 100000 gives 65536, so longer blocks run in pieces;
  // mBlockFrames keeps the value asked for.
  size_t scratch = static_cast<size_t>(std::clamp(frames, 1, kMaxScratchFrames));
  for (IPlugInChannel& ch : mInChannels) ch.scratch.assign(scratch, 0.0);
  for (IPlugOutChannel& ch : mOutChannels) ch.scratch.assign(scratch, 0.0);
  mSilence.assign(scratch, 0.0);
  mDiscard.assign(scratch, 0.0);
  // Connected slots are bound again on every block; the silent ones follow
  // their scratch.
  for (IPlugInChannel& ch : mInChannels) {
    // assign may reallocate, so an unconnected slot would still point at the old buffer without
    // this.
    if (!ch.connected) *ch.slot = ch.scratch.data();
  }
  for (IPlugOutChannel& ch : mOutChannels) {
    if (!ch.connected) *ch.slot = ch.scratch.data();
  }
  mBlockFrames = frames;
}

void IPlugBase::ConnectInputs(int first, int count, bool connected) {
  // Indices outside the channel range are skipped, e.g. first -1 with count 3 touches only
  // channels 0 and 1.
  for (int i = std::max(first, 0); i < first + count && i < InputChannelCount(); ++i) {
    IPlugInChannel& ch = mInChannels[i];
    ch.connected = connected;
    // The slot is left null when SetBlockFrames has not yet sized the scratch.
    if (!connected) {
      // The scratch may still hold converted input of an earlier block.
      std::fill(ch.scratch.begin(), ch.scratch.end(), 0.0);
      *ch.slot = ch.scratch.empty() ? nullptr : ch.scratch.data();
    }
  }
}

void IPlugBase::ConnectOutputs(int first, int count, bool connected) {
  for (int i = std::max(first, 0); i < first + count && i < OutputChannelCount(); ++i) {
    IPlugOutChannel& ch = mOutChannels[i];
    ch.connected = connected;
    if (!connected) *ch.slot = ch.scratch.empty() ? nullptr : ch.scratch.data();
  }
}

bool IPlugBase::InputConnected(int ch) const {
  return ch >= 0 && ch < InputChannelCount() && mInChannels[ch].connected;
}

bool IPlugBase::OutputConnected(int ch) const {
  return ch >= 0 && ch < OutputChannelCount() && mOutChannels[ch].connected;
}
