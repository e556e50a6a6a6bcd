// What the built libraries ask of the host they are opened in: its product
// text once, its version only when it named itself, nothing on a second
// effOpen; and whichever host it is, both input channels stay connected.
#include <cmath>
#include <string>

#include "ChannelBuffers.h"
#include "PluginLibraries.h"

namespace {

using vsthost::ChannelBuffers;
using vsthost::HostIdentity;
using vsthost::VstInstance;

class HostIdentification : public ::testing::TestWithParam<PluginLibrary> {};

TEST_P(HostIdentification, ProductTextIsAskedOnceAndInputsStayConnected) {
  // Hosts of the product table, among them those with a channel set-up of
  // their own (Forte, Audition, Orion, SAWStudio), one unknown, and none.
  const HostIdentity hosts[] = {
      {"REAPER", "Cockos", 60200},          {"Adobe Audition CS6", "Adobe", 50000},
      {"Orion Platinum", "Synapse", 80000}, {"Forte 4", "Brainspawn", 40000},
      {"SAWStudio64", "RML", 50000},        {"Some Other Host", "Nobody", 100},
      {"", "", 0},
  };
  for (const HostIdentity& host : hosts) {
    SCOPED_TRACE(host.product);
    std::unique_ptr<VstInstance> plugin = OpenPlugin(GetParam(), vsthost::EntryPoint::VSTPluginMain, host);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->Host().CallCount(audioMasterGetProductString), 1);
    EXPECT_EQ(plugin->Host().CallCount(audioMasterGetVendorVersion), host.product.empty() ? 0 : 1);
    plugin->Open();
    EXPECT_EQ(plugin->Host().CallCount(audioMasterGetProductString), 1);
    EXPECT_EQ(plugin->Host().CallCount(audioMasterGetVendorVersion), host.product.empty() ? 0 : 1);
    EXPECT_EQ(plugin->Effect()->numInputs, 2);
    EXPECT_EQ(plugin->Effect()->numOutputs, 2);

    // At their defaults the bands are flat: each output is its input.
    Resume(*plugin, 48000.0, 256);
    ChannelBuffers<double> in(2, 256), out(2, 256);
    for (int k = 0; k < 256; ++k) {
      in.Channel(0)[k] = 0.25 * std::sin(0.01 * k);
      in.Channel(1)[k] = 0.5 * std::sin(0.02 * k);
    }
    ASSERT_TRUE(plugin->ProcessDoubleReplacing(in.Pointers(), out.Pointers(), 256));
    for (int c = 0; c < 2; ++c) {
      for (int k = 0; k < 256; ++k) ASSERT_NEAR(out.Channel(c)[k], in.Channel(c)[k], 1e-3) << c << " " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Libraries, HostIdentification, ::testing::ValuesIn(PluginLibraries()), LibraryName);

}  // namespace
