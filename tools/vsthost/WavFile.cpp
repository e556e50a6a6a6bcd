/*
 * Converts between RIFF WAVE file images and WavAudio. ParseWav walks the chunks after the 12-byte
 * header. ParseFmt validates a fmt chunk into a Fmt, which must come before the data chunk, and
 * DecodeSamples turns the interleaved data into one float vector per channel. EncodeWav writes the
 * fixed 44-byte layout: the header, a 16-byte fmt chunk and a data chunk. All multi-byte fields
 * are little-endian. The file functions wrap these around ReadFileBytes and WriteFileBytes and put
 * the path in front of format errors.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FileBytes.h"

namespace vsthost {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
// An extensible fmt chunk carries the real format tag at the start of its sub-format GUID.
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kFmtSize = 16;
constexpr size_t kExtensibleFmtSize = 40;
constexpr size_t kSubFormatOffset = 24;  // the sub-format GUID starts with the tag

// Builds the value from little-endian bytes, whatever the host byte order is.
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutU16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(v >> shift));
}

void PutTag(std::vector<uint8_t>* out, const char* tag) { out->insert(out->end(), tag, tag + 4); }

// Holds the fields of a fmt chunk that decoding needs. After parsing, tag is the effective format,
// either PCM or float, even for extensible files.
struct Fmt {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
};

// Reads tag at offset 0, channels at 2, rate at 4, block align at 12 and bits at 14. The byte rate
// at offset 8 is not checked.
bool ParseFmt(const uint8_t* p, size_t size, Fmt* fmt, std::string* error) {
  if (size < kFmtSize) {
    *error = "the fmt chunk is too short";
    return false;
  }
  fmt->tag = GetU16(p);
  fmt->channels = GetU16(p + 2);
  fmt->rate = GetU32(p + 4);
  fmt->blockAlign = GetU16(p + 12);
  fmt->bits = GetU16(p + 14);
  // An extensible chunk shorter than 40 bytes keeps tag 0xFFFE and is then rejected as
  // unsupported.
  if (fmt->tag == kTagExtensible && size >= kExtensibleFmtSize) fmt->tag = GetU16(p + kSubFormatOffset);
  const bool pcm16 = fmt->tag == kTagPcm && fmt->bits == 16;
  const bool float32 = fmt->tag == kTagFloat && fmt->bits == 32;
  if (!pcm16 && !float32) {
    *error = "unsupported sample format (tag " + std::to_string(fmt->tag) + ", " +
             std::to_string(fmt->bits) + " bits): only 16-bit PCM and 32-bit float";
    return false;
  }
  if (fmt->channels < 1 || fmt->channels > kWavMaxChannels) {
    *error = "unsupported channel count " + std::to_string(fmt->channels);
    return false;
  }
  // The upper bound keeps the later cast to int positive.
  if (fmt->rate == 0 || fmt->rate > 0x7FFFFFFF) {
    *error = "invalid sample rate " + std::to_string(fmt->rate);
    return false;
  }
  // For example, stereo 16-bit needs 2 * 16 / 8 = 4. Since bits is 16 or 32 the division is exact,
  // and the check guarantees a nonzero block align for the frame count in ParseWav.
  if (fmt->blockAlign != fmt->channels * fmt->bits / 8) {
    *error = "block alignment " + std::to_string(fmt->blockAlign) + " does not match the format";
    return false;
  }
  return true;
}

// The caller passes a frame count that fits in the chunk body, frames * blockAlign ≤ size, so
// reads stay in bounds. p advances one sample at a time through the interleaved frames.
void DecodeSamples(const uint8_t* p, size_t frames, const Fmt& fmt, WavAudio* audio) {
  audio->channels.assign(fmt.channels, std::vector<float>(frames));
  for (size_t i = 0; i < frames; ++i) {
    for (uint16_t c = 0; c < fmt.channels; ++c, p += fmt.bits / 8) {
      if (fmt.tag == kTagPcm) {
        // The sign-extended sample scales into [-1, 1): 0x8000 reads as -1.0 and 0x7FFF as
        // 32767/32768.
        audio->channels[c][i] = static_cast<int16_t>(GetU16(p)) / 32768.0f;
      } else {
        const uint32_t bits = GetU32(p);
        // The little-endian bit pattern is reused as the host's float, so NaN and infinity pass
        // through unchanged.
        std::memcpy(&audio->channels[c][i], &bits, sizeof bits);
      }
    }
  }
}

uint16_t EncodePcm16(float x) {
  if (std::isnan(x)) return 0;
  // For example, 1.0 scales to 32768 and clamps to 32767, while -1.0 gives -32768 exactly.
  // nearbyint rounds in the current rounding mode, ties to even by default.
  const double scaled = std::min(32767.0, std::max(-32768.0, std::nearbyint(x * 32768.0)));
  // The cast through int16_t yields the two's-complement bit pattern that PutU16 writes.
  return static_cast<uint16_t>(static_cast<int16_t>(scaled));
}

}  // namespace

bool ParseWav(const std::vector<uint8_t>& bytes, WavAudio* audio, std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    *error = "not a RIFF WAVE file";
    return false;
  }
  Fmt fmt;
  bool haveFmt = false;
  size_t pos = 12;
  while (bytes.size() - pos >= 8) {
    const uint8_t* header = bytes.data() + pos;
    const uint64_t size = GetU32(header + 4);
    const uint8_t* body = header + 8;
    const size_t available = bytes.size() - pos - 8;
    // Only the chunk body is checked. A missing pad byte after a final odd-sized chunk is
    // tolerated.
    if (size > available) {
      *error = "chunk '" + std::string(reinterpret_cast<const char*>(header), 4) +
               "' runs past the end of the file";
      return false;
    }
    // A repeated fmt chunk replaces the earlier one.
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (!ParseFmt(body, size, &fmt, error)) return false;
      haveFmt = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFmt) {
        *error = "the data chunk comes before the fmt chunk";
        return false;
      }
      audio->sampleRate = static_cast<int>(fmt.rate);
      audio->format = fmt.tag == kTagPcm ? WavFormat::kPcm16 : WavFormat::kFloat32;
      // A trailing partial frame is dropped: 10 bytes of stereo 16-bit give 2 frames, and the last
      // 2 bytes are ignored.
      DecodeSamples(body, size / fmt.blockAlign, fmt, audio);
      return true;
    }
    pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    // A pad byte that runs past the end stops the walk, which then reports the missing chunk.
    if (pos > bytes.size()) break;
  }
  *error = haveFmt ? "no data chunk" : "no fmt chunk";
  return false;
}

bool EncodeWav(const WavAudio& audio, std::vector<uint8_t>* bytes, std::string* error) {
  const size_t channels = audio.channels.size();
  if (channels < 1 || channels > kWavMaxChannels) {
    *error = "a WAV file holds 1 or 2 channels, not " + std::to_string(channels);
    return false;
  }
  // This is safe because channels ≥ 1 was just checked.
  const size_t frames = audio.channels[0].size();
  for (const std::vector<float>& channel : audio.channels) {
    if (channel.size() != frames) {
      *error = "the channels differ in length";
      return false;
    }
  }
  if (audio.sampleRate <= 0) {
    *error = "invalid sample rate " + std::to_string(audio.sampleRate);
    return false;
  }
  const bool pcm = audio.format == WavFormat::kPcm16;
  const uint16_t bytesPerSample = pcm ? 2 : 4;
  const uint16_t blockAlign = static_cast<uint16_t>(channels * bytesPerSample);
  const uint64_t dataSize = static_cast<uint64_t>(frames) * blockAlign;
  // The RIFF size field is 36 + dataSize and must fit in 32 bits.
  if (dataSize > 0xFFFFFFFFu - 36) {
    *error = "too long for a WAV file";
    return false;
  }
  bytes->clear();
  // 44 is the size of the header written below.
  bytes->reserve(44 + dataSize);
  PutTag(bytes, "RIFF");
  PutU32(bytes, static_cast<uint32_t>(36 + dataSize));
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutU32(bytes, kFmtSize);
  PutU16(bytes, pcm ? kTagPcm : kTagFloat);
  PutU16(bytes, static_cast<uint16_t>(channels));
  PutU32(bytes, static_cast<uint32_t>(audio.sampleRate));
  // This is the byte rate, the number of bytes per second of audio.
  PutU32(bytes, static_cast<uint32_t>(audio.sampleRate) * blockAlign);
  PutU16(bytes, blockAlign);
  PutU16(bytes, static_cast<uint16_t>(bytesPerSample * 8));
  PutTag(bytes, "data");
  PutU32(bytes, static_cast<uint32_t>(dataSize));
  // Samples are written frame by frame and interleaved, in channel order, matching what
  // DecodeSamples reads.
  for (size_t i = 0; i < frames; ++i) {
    for (const std::vector<float>& channel : audio.channels) {
      if (pcm) {
        PutU16(bytes, EncodePcm16(channel[i]));
      } else {
        uint32_t bits;
        std::memcpy(&bits, &channel[i], sizeof bits);
        PutU32(bytes, bits);
      }
    }
  }
  return true;
}

bool ReadWavFile(const std::string& path, WavAudio* audio, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, &bytes, error)) return false;
  // Read errors keep ReadFileBytes's wording, and only parse errors are given the path here.
  if (ParseWav(bytes, audio, error)) return true;
  *error = path + ": " + *error;
  return false;
}

bool WriteWavFile(const std::string& path, const WavAudio& audio, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!EncodeWav(audio, &bytes, error)) {
    *error = path + ": " + *error;
    return false;
  }
  // Only encoding errors are prefixed here, and write errors come back as WriteFileBytes reports
  // them.
  return WriteFileBytes(path, bytes, error);
}

}  // namespace vsthost
