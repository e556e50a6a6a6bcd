// Reading and writing WAV files: 16-bit PCM or 32-bit float, mono or stereo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vsthost {

enum class WavFormat { kPcm16, kFloat32 };

struct WavAudio {
  int sampleRate = 48000;
  WavFormat format = WavFormat::kFloat32;
  // One vector per channel, all of the same length. 16-bit samples s read as
  // s / 32768; writing rounds back, clamps to the 16-bit range and writes
  // NaN as 0.
  std::vector<std::vector<float>> channels;

  int Frames() const { return channels.empty() ? 0 : static_cast<int>(channels[0].size()); }
};

constexpr int kWavMaxChannels = 2;

// Parses a file image; false with a reason for anything but a RIFF WAVE with
// one of the two formats (plain or extensible) and 1 or 2 channels. Bytes
// after the data chunk and a trailing partial frame are ignored.
bool ParseWav(const std::vector<uint8_t>& bytes, WavAudio* audio, std::string* error);
// False with a reason when the audio cannot be written as a WAV.
bool EncodeWav(const WavAudio& audio, std::vector<uint8_t>* bytes, std::string* error);

bool ReadWavFile(const std::string& path, WavAudio* audio, std::string* error);
bool WriteWavFile(const std::string& path, const WavAudio& audio, std::string* error);

}  // namespace vsthost
