// Binding the host's buffers of one audio callback to the channel slots.
#include <algorithm>
#include <cstring>

#include "IPlugBase.h"

namespace {

// Calls bind(channel, host buffer) for every connected channel in order; each
// takes the next of the host's buffers (null when the host gave none).
template <class Channel, class Sample, class Bind>
void ForEachConnected(std::vector<Channel>& channels, Sample** host, Bind bind) {
  int j = 0;
  for (Channel& ch : channels) {
    if (!ch.connected) continue;
    Sample* buffer = host ? host[j] : nullptr;
    ++j;
    bind(ch, buffer);
  }
}

// Runs run(start, frames) over the block in pieces of at most `piece` frames;
// an empty block is one empty piece, so the plug-in still sees it.
template <class Run>
void ForEachPiece(int frames, int piece, Run run) {
  int start = 0;
  do {
    const int n = std::min(piece, frames - start);
    run(start, n);
    start += n;
  } while (start < frames);
}

}  // namespace

int IPlugBase::ScratchFrames() const { return static_cast<int>(mSilence.size()); }

template <class Sample>
bool IPlugBase::BlockNeedsScratch(Sample** inputs, Sample** outputs) {
  bool needed = false;
  auto check = [&needed](auto&, Sample* host) { needed = needed || !host; };
  ForEachConnected(mInChannels, inputs, check);
  ForEachConnected(mOutChannels, outputs, check);
  for (const IPlugInChannel& ch : mInChannels) needed = needed || !ch.connected;
  for (const IPlugOutChannel& ch : mOutChannels) needed = needed || !ch.connected;
  return needed;
}

void IPlugBase::RunBlock(int frames) {
  IPLUG_ASSERT_LOCK_HELD(mLock);
  ProcessBlock(mInputPtrs.empty() ? nullptr : mInputPtrs.data(),
               mOutputPtrs.empty() ? nullptr : mOutputPtrs.data(), frames);
}

bool IPlugBase::ProcessFloatBlock(float**, float**, int, FloatWrite) { return false; }

bool IPlugBase::RunFloatBlock(float** inputs, float** outputs, int start, int frames, FloatWrite write) {
  IPLUG_ASSERT_LOCK_HELD(mLock);
  for (size_t i = 0; i < mFloatInputPtrs.size(); ++i) mFloatInputPtrs[i] = inputs[i] + start;
  for (size_t i = 0; i < mFloatOutputPtrs.size(); ++i) mFloatOutputPtrs[i] = outputs[i] + start;
  return ProcessFloatBlock(mFloatInputPtrs.empty() ? nullptr : mFloatInputPtrs.data(),
                           mFloatOutputPtrs.empty() ? nullptr : mFloatOutputPtrs.data(), frames, write);
}

void IPlugBase::ProcessHostFloat(float** inputs, float** outputs, int frames, FloatWrite write) {
  if (ScratchFrames() == 0) return;
  frames = std::max(frames, 0);
  // A plug-in with a float path works on the host's buffers, in the same
  // pieces as the scratch buffers would take, so its meters see the same
  // blocks. A silent or missing channel needs the scratch buffers.
  if (!BlockNeedsScratch(inputs, outputs)) {
    bool taken = true;
    ForEachPiece(frames, ScratchFrames(), [&](int start, int n) {
      taken = taken && RunFloatBlock(inputs, outputs, start, n, write);
    });
    if (taken) return;
  }
  ForEachPiece(frames, ScratchFrames(), [&](int start, int n) {
    ForEachConnected(mInChannels, inputs, [&](IPlugInChannel& ch, float* host) {
      double* scratch = ch.scratch.data();
      if (host) {
        for (int k = 0; k < n; ++k) scratch[k] = host[start + k];
      } else {
        std::fill(scratch, scratch + n, 0.0);
      }
      *ch.slot = scratch;
    });
    ForEachConnected(mOutChannels, outputs, [&](IPlugOutChannel& ch, float* host) {
      *ch.slot = ch.scratch.data();
      ch.hostBuffer = host ? host + start : nullptr;
    });

    RunBlock(n);

    for (IPlugOutChannel& ch : mOutChannels) {
      if (!ch.connected || !ch.hostBuffer) continue;
      const double* result = *ch.slot;
      if (write == FloatWrite::kAccumulate) {
        for (int k = 0; k < n; ++k) ch.hostBuffer[k] = static_cast<float>(result[k]) + ch.hostBuffer[k];
      } else {
        for (int k = 0; k < n; ++k) ch.hostBuffer[k] = static_cast<float>(result[k]);
      }
      ch.hostBuffer = nullptr;
    }
  });
}

void IPlugBase::ProcessHostDouble(double** inputs, double** outputs, int frames) {
  frames = std::max(frames, 0);
  // The host's buffers are used directly. Only a silent or missing channel
  // puts a scratch buffer in the block, and then the block must fit it.
  const int piece = BlockNeedsScratch(inputs, outputs) ? ScratchFrames() : std::max(frames, 1);
  if (piece == 0) return;
  ForEachPiece(frames, piece, [&](int start, int n) {
    ForEachConnected(mInChannels, inputs, [&](IPlugInChannel& ch, double* host) {
      *ch.slot = host ? host + start : mSilence.data();
    });
    ForEachConnected(mOutChannels, outputs, [&](IPlugOutChannel& ch, double* host) {
      *ch.slot = host ? host + start : mDiscard.data();
    });
    RunBlock(n);
  });
}
