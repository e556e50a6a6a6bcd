// Bands that land at or next to half the sample rate. The tune and band
// settings below are all in range and the rates are ones hosts use, yet the
// peaking formula's sinh overflows for a band that close to half the rate:
// its coefficients become NaN, the output follows, and since the filter
// history is never cleared it would stay NaN after the setting is changed
// back. Such a section passes its input through instead.
#include <cmath>
#include <utility>
#include <vector>

#include "ChannelBuffers.h"
#include "PluginLibraries.h"

namespace {

using vsthost::ChannelBuffers;

struct NyquistCase {
  int library;  // into PluginLibraries()
  double rate;
  std::vector<std::pair<int, float>> settings;  // parameter, normalized value
};

TEST(BandsAtHalfTheSampleRate, OutputStaysFinite) {
  const NyquistCase cases[] = {
      // Kettleby, Tune 57.4 Hz: band 16 (x 192) at 11021 Hz, band 16 at +6 dB.
      {0, 22050.0, {{17, static_cast<float>((57.4 - 20.0) / 60.0)}, {16, 0.75f}}},
      // Kettleby, Tune 41.67 Hz: band 14 (x 96) at 4000 Hz, band 14 at +6 dB.
      {0, 8000.0, {{17, static_cast<float>((125.0 / 3.0 - 20.0) / 60.0)}, {14, 0.75f}}},
      // Tonarium: B9 (15804 Hz) at +6 dB over 4 octaves.
      {1, 32000.0, {{108, 0.75f}, {216, 1.0f}}},
  };
  for (const NyquistCase& c : cases) {
    const PluginLibrary& library = PluginLibraries()[c.library];
    SCOPED_TRACE(std::string(library.name) + " at " + std::to_string(c.rate));
    std::unique_ptr<vsthost::VstInstance> plugin = OpenPlugin(library);
    ASSERT_TRUE(plugin);
    Resume(*plugin, c.rate);
    for (const auto& setting : c.settings) plugin->SetParameter(setting.first, setting.second);
    ChannelBuffers<double> in(2, 512), out(2, 512);
    for (int k = 0; k < 512; ++k) in.Channel(0)[k] = in.Channel(1)[k] = 0.5 * std::sin(0.3 * k);
    ASSERT_TRUE(plugin->ProcessDoubleReplacing(in.Pointers(), out.Pointers(), 512));
    int finite = 0;
    for (int ch = 0; ch < 2; ++ch) {
      for (int k = 0; k < 512; ++k) finite += std::isfinite(out.Channel(ch)[k]) ? 1 : 0;
    }
    EXPECT_EQ(finite, 2 * 512);
  }
}

}  // namespace
