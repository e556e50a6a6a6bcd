/*
 * Checks the WAV encoder and parser: it encodes WavAudio to bytes and parses them back,
 * round-trips through a file, and checks 16-bit rounding and clamping. It also feeds hand-built
 * byte images to the parser, both accepted and malformed. Bytes builds those images by appending
 * fields in sequence. Ramp supplies audio whose samples are exact multiples of 1/32768, so the
 * round trips can be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "WavFile.h"

namespace vsthost {
namespace {

// Little-endian file images for the reader, built field by field.
class Bytes {
 public:
  // Copies exactly four characters, so the terminator of a literal is never written.
  Bytes& Tag(const char* t) { mData.insert(mData.end(), t, t + 4); return *this; }
  Bytes& U16(uint16_t v) { return Raw(&v, 2); }
  Bytes& U32(uint32_t v) { return Raw(&v, 4); }
  Bytes& F32(float v) { return Raw(&v, 4); }
  // Appends the object's bytes as they lie in memory.
  Bytes& Raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    mData.insert(mData.end(), b, b + n);
    return *this;
  }
  // A plain fmt chunk.
  Bytes& Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // The block align is the bytes per frame, and the byte rate is the sample rate times that. For
    // example, stereo 16-bit at 8000 Hz gives 4 and 32000.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Tag("fmt ").U32(16).U16(tag).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
  }
  const std::vector<uint8_t>& Data() const { return mData; }

 private:
  std::vector<uint8_t> mData;
};

// The RIFF size field is 0. The extensible-format test parses successfully with this header, so
// the parser accepts that value.
Bytes RiffHeader() { return Bytes().Tag("RIFF").U32(0).Tag("WAVE"); }

WavAudio Ramp(WavFormat format, int channels, int frames) {
  WavAudio audio;
  audio.sampleRate = 44100;
  audio.format = format;
  for (int c = 0; c < channels; ++c) {
    std::vector<float> channel;
    // Multiples of 1/32768 survive 16 bits exactly.
    for (int i = 0; i < frames; ++i) channel.push_back(static_cast<float>((i * 37 + c * 1000) % 65536 - 32768) / 32768.0f);
    audio.channels.push_back(channel);
  }
  return audio;
}

TEST(WavFile, RoundTripsEveryFormatAndChannelCount) {
  for (WavFormat format : {WavFormat::kPcm16, WavFormat::kFloat32}) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "pcm16=" << (format == WavFormat::kPcm16) << " channels=" << channels);
      const WavAudio original = Ramp(format, channels, 1000);
      std::vector<uint8_t> bytes;
      std::string error;
      ASSERT_TRUE(EncodeWav(original, &bytes, &error)) << error;
      // The file is a 44-byte header followed by the samples. For 1000 stereo float frames that is
      // 44 + 8000 bytes.
      EXPECT_EQ(bytes.size(), 44u + 1000u * channels * (format == WavFormat::kPcm16 ? 2 : 4));
      WavAudio read;
      ASSERT_TRUE(ParseWav(bytes, &read, &error)) << error;
      EXPECT_EQ(read.sampleRate, 44100);
      EXPECT_EQ(read.format, format);
      EXPECT_EQ(read.channels, original.channels);
    }
  }
}

TEST(WavFile, RoundTripsThroughAFile) {
  WavAudio original = Ramp(WavFormat::kFloat32, 2, 300);
  original.channels[1][7] = 1.5f;  // float files keep values beyond full scale
  const std::string path = testing::TempDir() + "vsthost_wav_roundtrip.wav";
  std::string error;
  ASSERT_TRUE(WriteWavFile(path, original, &error)) << error;
  WavAudio read;
  ASSERT_TRUE(ReadWavFile(path, &read, &error)) << error;
  EXPECT_EQ(read.channels, original.channels);
  std::remove(path.c_str());
  // After the file is removed, the read fails with an error that names the path.
  EXPECT_FALSE(ReadWavFile(path, &read, &error));
  EXPECT_NE(error.find(path), std::string::npos);
}

TEST(WavFile, Pcm16RoundsClampsAndWritesNanAsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float in;
    float out;
  } cases[] = {
      {1.0f, 32767 / 32768.0f}, {-1.0f, -1.0f},     {3.0f, 32767 / 32768.0f},
      {-inf, -1.0f},            {inf, 32767 / 32768.0f}, {std::nanf(""), 0.0f},
      {0.6f / 32768, 1 / 32768.0f}, {-0.4f / 32768, 0.0f},
  };
  WavAudio audio;
  audio.format = WavFormat::kPcm16;
  audio.channels.resize(1);
  for (const auto& c : cases) audio.channels[0].push_back(c.in);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(EncodeWav(audio, &bytes, &error)) << error;
  WavAudio read;
  ASSERT_TRUE(ParseWav(bytes, &read, &error)) << error;
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(read.channels[0][i], cases[i].out) << "case " << i;
}

TEST(WavFile, ReadsExtensibleFormatSkipsOtherChunksAndIgnoresPartialFrames) {
  const uint8_t floatGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  Bytes bytes = RiffHeader();
  // The chunk size is 3 with one pad byte, so the parser must skip four bytes to reach fmt.
  bytes.Tag("LIST").U32(3).Raw("abc\0", 4);  // odd size, padded
  // An extensible fmt chunk of 40 bytes: two channels at 96000 Hz, 8-byte frames of 32 bits each.
  bytes.Tag("fmt ").U32(40).U16(0xFFFE).U16(2).U32(96000).U32(96000 * 8).U16(8).U16(32);
  // This is the extension: size 22, 32 valid bits, a channel mask of 3, then a subformat that
  // starts with 3 and continues with the tail above. The parser must read it as float.
  bytes.U16(22).U16(32).U32(3).U16(3).Raw(floatGuidTail, sizeof floatGuidTail);
  // 20 bytes hold five floats. Two full stereo frames use 16 bytes, and the fifth float is a
  // partial frame that is dropped.
  bytes.Tag("data").U32(20).F32(0.5f).F32(-0.25f).F32(1.0f).F32(2.0f).F32(9.0f);
  WavAudio audio;
  std::string error;
  ASSERT_TRUE(ParseWav(bytes.Data(), &audio, &error)) << error;
  EXPECT_EQ(audio.sampleRate, 96000);
  EXPECT_EQ(audio.format, WavFormat::kFloat32);
  // The samples are interleaved, so the first channel gets 0.5 and 1.0 and the second gets −0.25
  // and 2.0.
  EXPECT_EQ(audio.channels, (std::vector<std::vector<float>>{{0.5f, 1.0f}, {-0.25f, 2.0f}}));
}

TEST(WavFile, RejectsMalformedFiles) {
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", Bytes()},
      {"not RIFF", Bytes().Tag("RIFX").U32(0).Tag("WAVE")},
      {"no chunks", RiffHeader()},
      {"chunk past the end", RiffHeader().Fmt(1, 1, 8000, 16).Tag("data").U32(100).U16(1)},
      {"huge chunk size", RiffHeader().Tag("junk").U32(0xFFFFFFFF).U32(0)},
      {"data before fmt", RiffHeader().Tag("data").U32(2).U16(1).Fmt(1, 1, 8000, 16)},
      {"short fmt", RiffHeader().Tag("fmt ").U32(4).U32(0).Tag("data").U32(0)},
      {"24-bit PCM", RiffHeader().Fmt(1, 1, 8000, 24).Tag("data").U32(0)},
      {"16-bit float", RiffHeader().Fmt(3, 1, 8000, 16).Tag("data").U32(0)},
      {"three channels", RiffHeader().Fmt(1, 3, 8000, 16).Tag("data").U32(0)},
      {"no channels", RiffHeader().Fmt(1, 0, 8000, 16).Tag("data").U32(0)},
      {"rate 0", RiffHeader().Fmt(1, 1, 0, 16).Tag("data").U32(0)},
      {"wrong block align",
       RiffHeader().Tag("fmt ").U32(16).U16(1).U16(2).U32(8000).U32(8000).U16(1).U16(16).Tag("data").U32(0)},
      {"no data", RiffHeader().Fmt(1, 1, 8000, 16)},
  };
  for (const auto& c : cases) {
    WavAudio audio;
    std::string error;
    EXPECT_FALSE(ParseWav(c.bytes.Data(), &audio, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// The encoder must reject four inputs, each with an error: no channels, three channels, channels
// of different lengths, and a sample rate of 0.
TEST(WavFile, RefusesToEncodeWhatAWavCannotHold) {
  WavAudio none;
  WavAudio three = Ramp(WavFormat::kFloat32, 2, 4);
  three.channels.push_back(three.channels[0]);
  WavAudio ragged = Ramp(WavFormat::kFloat32, 2, 4);
  ragged.channels[1].pop_back();
  WavAudio noRate = Ramp(WavFormat::kFloat32, 1, 4);
  noRate.sampleRate = 0;
  for (const WavAudio* audio : {&none, &three, &ragged, &noRate}) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(EncodeWav(*audio, &bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace vsthost
