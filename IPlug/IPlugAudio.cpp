// Binding the host's buffers of one audio callback to the channel slots.
#include <algorithm>
#include <cstring>

#include "IPlugBase.h"

int IPlugBase::ScratchFrames() const { return static_cast<int>(mSilence.size()); }

void IPlugBase::RunBlock(int frames) {
  ProcessBlock(mInputPtrs.empty() ? nullptr : mInputPtrs.data(),
               mOutputPtrs.empty() ? nullptr : mOutputPtrs.data(), frames);
}

void IPlugBase::ProcessHostFloat(float** inputs, float** outputs, int frames, FloatWrite write) {
  frames = std::max(frames, 0);
  const int piece = ScratchFrames();
  if (piece == 0) return;
  int start = 0;
  do {
    const int n = std::min(piece, frames - start);
    int j = 0;
    for (IPlugInChannel& ch : mInChannels) {
      if (!ch.connected) continue;
      const float* host = inputs ? inputs[j] : nullptr;
      ++j;
      double* scratch = ch.scratch.data();
      if (host) {
        for (int k = 0; k < n; ++k) scratch[k] = host[start + k];
      } else {
        std::fill(scratch, scratch + n, 0.0);
      }
      *ch.slot = scratch;
    }
    j = 0;
    for (IPlugOutChannel& ch : mOutChannels) {
      if (!ch.connected) continue;
      float* host = outputs ? outputs[j] : nullptr;
      ++j;
      *ch.slot = ch.scratch.data();
      ch.hostBuffer = host ? host + start : nullptr;
    }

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
    start += n;
  } while (start < frames);
}

bool IPlugBase::DoubleBlockNeedsScratch(double** inputs, double** outputs) const {
  int j = 0;
  for (const IPlugInChannel& ch : mInChannels) {
    if (!ch.connected) return true;
    if (!inputs || !inputs[j++]) return true;
  }
  j = 0;
  for (const IPlugOutChannel& ch : mOutChannels) {
    if (!ch.connected) return true;
    if (!outputs || !outputs[j++]) return true;
  }
  return false;
}

void IPlugBase::ProcessHostDouble(double** inputs, double** outputs, int frames) {
  frames = std::max(frames, 0);
  // The host's buffers are used directly. Only a silent or missing channel
  // puts a scratch buffer in the block, and then the block must fit it.
  const int piece = DoubleBlockNeedsScratch(inputs, outputs) ? ScratchFrames() : std::max(frames, 1);
  if (piece == 0) return;
  int start = 0;
  do {
    const int n = std::min(piece, frames - start);
    int j = 0;
    for (IPlugInChannel& ch : mInChannels) {
      if (!ch.connected) continue;
      double* host = inputs ? inputs[j] : nullptr;
      ++j;
      *ch.slot = host ? host + start : mSilence.data();
    }
    j = 0;
    for (IPlugOutChannel& ch : mOutChannels) {
      if (!ch.connected) continue;
      double* host = outputs ? outputs[j] : nullptr;
      ++j;
      *ch.slot = host ? host + start : mDiscard.data();
    }
    RunBlock(n);
    start += n;
  } while (start < frames);
}
