// One NaN or infinite input sample, or a whole block of them, from the host:
// the block after it, if finite, comes out of each plug-in exactly as it would
// from a fresh instance with the same settings, in each audio callback, and
// a channel that got none goes on undisturbed.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ChannelBuffers.h"
#include "PluginLibraries.h"

namespace {

using vsthost::AudioCallback;
using vsthost::ChannelBuffers;
using vsthost::VstInstance;

constexpr int kFrames = 256;

// Every band boosted or cut but one, which stays at 0 dB (bypassed where the
// plug-in bypasses). Tonarium has 108 bands, the others 16.
std::unique_ptr<VstInstance> Configured(const PluginLibrary& library) {
  std::unique_ptr<VstInstance> plugin = OpenPlugin(library);
  if (!plugin) return plugin;
  Resume(*plugin, 48000.0, kFrames);
  const int bands = library.params > 100 ? 108 : 16;
  for (int band = 1; band <= bands; ++band)
    if (band != 3) plugin->SetParameter(band, band % 2 ? 0.75f : 0.3f);
  return plugin;
}

template <class Sample>
void Fill(ChannelBuffers<Sample>& in, int seed) {
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < kFrames; ++k) in.Channel(c)[k] = static_cast<Sample>(0.4 * std::sin(0.037 * (k + seed) * (c + 1)));
}

template <class Sample>
bool Run(VstInstance& plugin, AudioCallback callback, ChannelBuffers<Sample>& in, ChannelBuffers<Sample>& out) {
  out.Fill(Sample(0.25));  // what the accumulating callback adds to
  if constexpr (sizeof(Sample) == sizeof(double)) {
    return plugin.ProcessDoubleReplacing(in.Pointers(), out.Pointers(), kFrames);
  } else if (callback == AudioCallback::kAccumulate) {
    return plugin.ProcessAccumulating(in.Pointers(), out.Pointers(), kFrames);
  } else {
    return plugin.ProcessReplacing(in.Pointers(), out.Pointers(), kFrames);
  }
}

// A poisoned channel must continue as from a fresh instance, the other as
// from one that never saw the bad samples.
template <class Sample>
void CheckRecovery(const PluginLibrary& library, AudioCallback callback) {
  const Sample inf = std::numeric_limits<Sample>::infinity();
  for (Sample bad : {std::numeric_limits<Sample>::quiet_NaN(), inf, -inf})
    for (bool wholeBlock : {false, true}) {
      SCOPED_TRACE(std::string(vsthost::AudioCallbackName(callback)) + ", " + std::to_string(bad) +
                   (wholeBlock ? ", whole block" : ", one sample"));
      std::unique_ptr<VstInstance> plugin = Configured(library), fresh = Configured(library),
                                   clean = Configured(library);
      ASSERT_TRUE(plugin && fresh && clean);
      ChannelBuffers<Sample> in(2, kFrames), out(2, kFrames), expected(2, kFrames), unpoisoned(2, kFrames);
      for (int seed : {0, 500}) {
        Fill(in, seed);
        ASSERT_TRUE(Run(*clean, callback, in, out));
        if (seed > 0 && wholeBlock) in.Fill(bad);
        if (seed > 0 && !wholeBlock) in.Channel(1)[kFrames / 3] = bad;
        ASSERT_TRUE(Run(*plugin, callback, in, out));
      }

      Fill(in, 1000);
      ASSERT_TRUE(Run(*plugin, callback, in, out));
      ASSERT_TRUE(Run(*fresh, callback, in, expected));
      ASSERT_TRUE(Run(*clean, callback, in, unpoisoned));
      for (int c = 0; c < 2; ++c) {
        const Sample* want = c == 1 || wholeBlock ? expected.Channel(c) : unpoisoned.Channel(c);
        for (int k = 0; k < kFrames; ++k) {
          ASSERT_TRUE(std::isfinite(out.Channel(c)[k])) << "channel " << c << " frame " << k;
          ASSERT_EQ(std::memcmp(&out.Channel(c)[k], &want[k], sizeof(Sample)), 0) << "channel " << c << " frame " << k;
        }
      }
    }
}

class NonFiniteInput : public ::testing::TestWithParam<PluginLibrary> {};

TEST_P(NonFiniteInput, NextFiniteBlockIsAsFromAFreshInstance) {
  CheckRecovery<float>(GetParam(), AudioCallback::kFloat);
  CheckRecovery<float>(GetParam(), AudioCallback::kAccumulate);
  CheckRecovery<double>(GetParam(), AudioCallback::kDouble);
}

INSTANTIATE_TEST_SUITE_P(Libraries, NonFiniteInput, ::testing::ValuesIn(PluginLibraries()), LibraryName);

}  // namespace
