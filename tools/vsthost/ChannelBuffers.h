// Planar audio buffers and the pointer array a VST audio callback takes.
#pragma once

#include <algorithm>
#include <vector>

namespace vsthost {

template <typename Sample>
class ChannelBuffers {
 public:
  // The pointer array always has at least one entry, a silent buffer when
  // there are no channels, for plug-ins that read it regardless.
  ChannelBuffers(int channels, int frames)
      : mData(std::max(channels, 1), std::vector<Sample>(std::max(frames, 1), Sample(0))),
        mChannels(channels),
        mFrames(frames) {
    for (std::vector<Sample>& channel : mData) mPointers.push_back(channel.data());
  }

  // The pointers refer to the buffers' own storage: moving keeps them valid,
  // copying would not.
  ChannelBuffers(const ChannelBuffers&) = delete;
  ChannelBuffers& operator=(const ChannelBuffers&) = delete;
  ChannelBuffers(ChannelBuffers&&) = default;
  ChannelBuffers& operator=(ChannelBuffers&&) = default;

  int Channels() const { return mChannels; }
  int Frames() const { return mFrames; }
  Sample* Channel(int c) { return mData[c].data(); }
  const Sample* Channel(int c) const { return mData[c].data(); }
  Sample** Pointers() { return mPointers.data(); }

  void Fill(Sample value) {
    for (std::vector<Sample>& channel : mData) std::fill(channel.begin(), channel.end(), value);
  }

 private:
  std::vector<std::vector<Sample>> mData;
  std::vector<Sample*> mPointers;
  int mChannels;
  int mFrames;
};

}  // namespace vsthost
