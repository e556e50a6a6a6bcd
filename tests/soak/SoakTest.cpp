// Each plug-in library under a host's traffic, faster than real time, for
// FERN_SOAK_SECONDS of 48 kHz stereo audio per plug-in (default 20;
// scripts/soak.sh runs an hour): blocks of 1 to 4096 frames in all three
// audio callbacks, with signals from full scale down to 1e-40, while another
// thread automates random parameters at audio rate (one change per frame;
// neither thread gets more than a block ahead of the other), and between
// blocks program switches, chunk saves and loads, sample-rate
// changes and suspend/resume. Inputs and parameters stay finite and in range,
// so every output sample must be finite; the resident size at the end must be
// within 1 MiB of what it was after the first minute of audio (or the first
// quarter of a shorter run). Under AddressSanitizer, whose quarantine holds
// freed memory, the memory check is its leak checker's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ChannelBuffers.h"
#include "PluginLibraries.h"
#include "ResidentMemory.h"
#include "VstHost.h"

#if defined(__SANITIZE_ADDRESS__)
#define FERN_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FERN_SOAK_ASAN 1
#endif
#endif

namespace {

using vsthost::ChannelBuffers;
using vsthost::ChunkKind;
using vsthost::VstInstance;

constexpr int kMaxFrames = 4096;
constexpr double kRate = 48000.0;
constexpr std::int64_t kFlatBytes = 1 << 20;
const float kHostRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 32000.0f, 22050.0f, 192000.0f};

double SoakSeconds() {
  const char* text = std::getenv("FERN_SOAK_SECONDS");
  const double seconds = text ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 20.0;
}

// xorshift64*: cheap enough to feed an hour of audio.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed | 1) {}
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};

// One block of both channels: noise at a level between 1 and 1e-40, a sine,
// or silence; never beyond full scale.
template <class Sample>
void FillBlock(Random& random, ChannelBuffers<Sample>& in, int frames) {
  const int kind = random.Below(4);
  const double level = std::pow(10.0, -40.0 * random.Unit() * random.Unit());
  const double step = 0.0001 + 0.5 * random.Unit();
  for (int c = 0; c < 2; ++c) {
    Sample* samples = in.Channel(c);
    for (int k = 0; k < frames; ++k) {
      double v = 0.0;
      if (kind <= 1) v = level * (2.0 * random.Unit() - 1.0);
      if (kind == 2) v = std::sin(step * k + c);
      samples[k] = static_cast<Sample>(v);
    }
  }
}

template <class Sample>
bool AllFinite(ChannelBuffers<Sample>& out, int frames) {
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < frames; ++k)
      if (!std::isfinite(out.Channel(c)[k])) return false;
  return true;
}

struct Figures {
  std::int64_t blocks = 0, programs = 0, saves = 0, loads = 0, rates = 0, suspends = 0;
};

class Soak : public ::testing::TestWithParam<PluginLibrary> {};

TEST_P(Soak, OutputStaysFiniteAndMemoryFlat) {
  std::unique_ptr<VstInstance> plugin = OpenPlugin(GetParam());
  ASSERT_TRUE(plugin);
  Resume(*plugin, kRate, kMaxFrames);
  AEffect* effect = plugin->Effect();

  const std::int64_t total = static_cast<std::int64_t>(SoakSeconds() * kRate);
  const std::int64_t reference = std::min<std::int64_t>(static_cast<std::int64_t>(60 * kRate), total / 4);
  std::atomic<std::int64_t> processed{0}, changes{0};
  std::atomic<bool> stop{false};

  // Automation at audio rate: as many changes as frames, give or take a block.
  std::thread automation([&] {
    Random random(0x5eed);
    while (!stop.load(std::memory_order_relaxed)) {
      if (changes.load(std::memory_order_relaxed) >= processed.load(std::memory_order_relaxed)) {
        std::this_thread::yield();
        continue;
      }
      effect->setParameter(effect, random.Below(effect->numParams), static_cast<float>(random.Unit()));
      changes.fetch_add(1, std::memory_order_relaxed);
    }
  });

  Random random(0xa0d10);
  Figures figures;
  ChannelBuffers<float> floatIn(2, kMaxFrames), floatOut(2, kMaxFrames);
  ChannelBuffers<double> doubleIn(2, kMaxFrames), doubleOut(2, kMaxFrames);
  std::vector<std::vector<uint8_t>> chunks;
  std::int64_t referenceBytes = 0;
  bool finite = true;
  const auto start = std::chrono::steady_clock::now();
  while (finite && processed.load() < total) {
    while (processed.load(std::memory_order_relaxed) - changes.load(std::memory_order_relaxed) > kMaxFrames)
      std::this_thread::yield();
    const int frames = 1 + random.Below(kMaxFrames);
    switch (random.Below(3)) {
      case 0:
        FillBlock(random, doubleIn, frames);
        plugin->ProcessDoubleReplacing(doubleIn.Pointers(), doubleOut.Pointers(), frames);
        finite = AllFinite(doubleOut, frames);
        break;
      case 1:
        FillBlock(random, floatIn, frames);
        plugin->ProcessReplacing(floatIn.Pointers(), floatOut.Pointers(), frames);
        finite = AllFinite(floatOut, frames);
        break;
      default:
        FillBlock(random, floatIn, frames);
        floatOut.Fill(0.125f);
        plugin->ProcessAccumulating(floatIn.Pointers(), floatOut.Pointers(), frames);
        finite = AllFinite(floatOut, frames);
        break;
    }
    ++figures.blocks;
    const std::int64_t before = processed.fetch_add(frames);
    if (before < reference && before + frames >= reference) referenceBytes = ResidentBytes();

    if (random.OneIn(40)) {
      plugin->SetProgram(random.Below(plugin->NumPrograms()));
      ++figures.programs;
    }
    if (random.OneIn(20)) {
      std::vector<uint8_t> chunk = plugin->GetChunk(random.Below(2) ? ChunkKind::kBank : ChunkKind::kProgram);
      if (chunks.size() < 4)
        chunks.push_back(std::move(chunk));
      else
        chunks[random.Below(4)] = std::move(chunk);
      ++figures.saves;
    }
    if (!chunks.empty() && random.OneIn(30)) {
      const std::vector<uint8_t>& chunk = chunks[random.Below(static_cast<int>(chunks.size()))];
      EXPECT_EQ(plugin->SetChunk(random.Below(2) ? ChunkKind::kBank : ChunkKind::kProgram, chunk), 1);
      ++figures.loads;
    }
    if (random.OneIn(60)) {
      plugin->SetMains(false);
      plugin->SetSampleRate(kHostRates[random.Below(sizeof kHostRates / sizeof kHostRates[0])]);
      plugin->SetBlockSize(kMaxFrames);
      plugin->SetMains(true);
      ++figures.rates;
    }
    if (random.OneIn(50)) {
      plugin->SetMains(false);
      plugin->SetMains(true);
      ++figures.suspends;
    }
  }
  stop = true;
  automation.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::int64_t endBytes = ResidentBytes();

  EXPECT_TRUE(finite) << "a non-finite output after " << processed.load() << " frames";
  std::printf("soak %s: %.0f s of audio in %.1f s (%.0fx real time), %lld blocks, %lld parameter changes "
              "(%.0f per second of audio), %lld program switches, %lld chunk saves, %lld loads, %lld rate "
              "changes, %lld suspends; resident %.2f MiB after %.0f s of audio, %.2f MiB at the end\n",
              GetParam().name, processed.load() / kRate, wall, processed.load() / kRate / wall,
              static_cast<long long>(figures.blocks), static_cast<long long>(changes.load()),
              changes.load() / (processed.load() / kRate), static_cast<long long>(figures.programs),
              static_cast<long long>(figures.saves), static_cast<long long>(figures.loads),
              static_cast<long long>(figures.rates), static_cast<long long>(figures.suspends),
              referenceBytes / 1048576.0, reference / kRate, endBytes / 1048576.0);
#ifndef FERN_SOAK_ASAN
  EXPECT_LE(endBytes - referenceBytes, kFlatBytes) << "resident size grew";
#endif
}

INSTANTIATE_TEST_SUITE_P(Libraries, Soak, ::testing::ValuesIn(PluginLibraries()), LibraryName);

}  // namespace
