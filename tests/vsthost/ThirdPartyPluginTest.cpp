// Debian's own VST 2.4 plug-ins seen through our host: proof of the
// interface declarations from the host side.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ChannelBuffers.h"
#include "VstHost.h"

namespace vsthost {
namespace {

// These two paths drive the entry-point test. The first is expected to export only VSTPluginMain,
// and the second only main.
const char kLspEqualizer[] = "/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so";
const char kDpfEqualizer[] = "/usr/lib/vst/3BandEQ-vst.so";

// Any of these plug-ins that is missing is skipped rather than failed.
const char* const kPlugins[] = {
    kLspEqualizer,
    "/usr/lib/vst/lsp-plugins/graph-equalizer-x32-mono.so",
    "/usr/lib/vst/ZamEQ2-vst.so",
    kDpfEqualizer,
};

bool Installed(const char* path) { return std::ifstream(path).good(); }

// Loads the plug-in with the default host identity, opens it, and sets 48 kHz with blocks of 512.
// ProcessNoiseBlock switches mains on only around its one call.
std::unique_ptr<VstInstance> Open(const char* path, EntryPoint entry = EntryPoint::Any) {
  std::string error;
  std::unique_ptr<VstInstance> plugin = VstInstance::Load(path, entry, {}, &error);
  EXPECT_TRUE(plugin) << error;
  if (plugin) {
    plugin->Open();
    plugin->SetSampleRate(48000.0);
    plugin->SetBlockSize(512);
  }
  return plugin;
}

// One block of noise through processReplacing; false if any output sample
// is not a finite number. *changed tells whether the output differs from the input.
bool ProcessNoiseBlock(VstInstance& plugin, bool* changed) {
  const AEffect& e = *plugin.Effect();
  // The buffers follow the plug-in's declared input and output counts, so mono and stereo plug-ins
  // both fit.
  ChannelBuffers<float> in(e.numInputs, 512), out(e.numOutputs, 512);
  // The fixed seed gives every call the same noise.
  uint32_t state = 1;
  for (int c = 0; c < e.numInputs; ++c) {
    for (int i = 0; i < 512; ++i) {
      state = state * 1664525u + 1013904223u;
      // The top 24 bits of the state are scaled into [0, 1) and shifted down by 0.5, so each
      // sample lies in [-0.5, 0.5).
      in.Channel(c)[i] = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
    }
  }
  // The NaN prefill makes any output sample the plug-in leaves unwritten fail the finiteness
  // check.
  out.Fill(std::nanf(""));
  plugin.SetMains(true);
  EXPECT_TRUE(plugin.ProcessReplacing(in.Pointers(), out.Pointers(), 512));
  plugin.SetMains(false);
  bool finite = true;
  *changed = false;
  for (int c = 0; c < e.numOutputs; ++c) {
    for (int i = 0; i < 512; ++i) {
      finite = finite && std::isfinite(out.Channel(c)[i]);
      *changed = *changed || (c < e.numInputs && out.Channel(c)[i] != in.Channel(c)[i]);
    }
  }
  return finite;
}

TEST(ThirdPartyPlugins, LookRightToTheHost) {
  int tested = 0;
  for (const char* path : kPlugins) {
    if (!Installed(path)) continue;
    SCOPED_TRACE(path);
    std::unique_ptr<VstInstance> plugin = Open(path);
    ASSERT_TRUE(plugin);
    const AEffect& e = *plugin->Effect();
    EXPECT_EQ(e.magic, kEffectMagic);
    EXPECT_GT(e.numParams, 0);
    EXPECT_GT(e.numOutputs, 0);
    EXPECT_NE(e.processReplacing, nullptr);
    EXPECT_TRUE(e.flags & effFlagsCanReplacing);
    EXPECT_EQ(plugin->VstVersion(), 2400);
    EXPECT_FALSE(plugin->EffectName().empty());
    EXPECT_FALSE(plugin->VendorString().empty());
    for (int i = 0; i < e.numParams; ++i) {
      EXPECT_FALSE(plugin->ParamName(i).empty()) << "parameter " << i;
      const float value = plugin->GetParameter(i);
      // Values read from the plug-in must lie in the normalized range from 0 to 1.
      EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << "parameter " << i << " = " << value;
    }
    bool changed = false;
    EXPECT_TRUE(ProcessNoiseBlock(*plugin, &changed));
    ++tested;
  }
  // The test is skipped only when none of the listed plug-ins is installed.
  if (tested == 0) GTEST_SKIP() << "no third-party VST plug-ins installed";
}

TEST(ThirdPartyPlugins, EachEntryPointIsFoundOnlyWhereExported) {
  if (!Installed(kLspEqualizer) || !Installed(kDpfEqualizer)) GTEST_SKIP() << "plug-ins not installed";
  const struct {
    const char* path;
    EntryPoint entry;
    bool found;
  } cases[] = {
      {kLspEqualizer, EntryPoint::VSTPluginMain, true},
      {kLspEqualizer, EntryPoint::Main, false},
      {kDpfEqualizer, EntryPoint::VSTPluginMain, false},
      {kDpfEqualizer, EntryPoint::Main, true},
  };
  for (const auto& c : cases) {
    std::string error;
    std::unique_ptr<VstInstance> plugin = VstInstance::Load(c.path, c.entry, {}, &error);
    EXPECT_EQ(plugin != nullptr, c.found) << c.path << " " << EntryPointName(c.entry);
    if (!c.found) {
      // When an entry point is not found, the error message must name it.
      EXPECT_NE(error.find(EntryPointName(c.entry)), std::string::npos) << error;
    }
  }
}

TEST(ThirdPartyPlugins, TheEqualizerFiltersAndKeepsItsState) {
  if (!Installed(kLspEqualizer)) GTEST_SKIP() << "lsp-plugins-vst not installed";
  std::unique_ptr<VstInstance> eq = Open(kLspEqualizer);
  ASSERT_TRUE(eq);
  // The output gain is found by its parameter name, and the test stops if the name is not found.
  const int outputGain = eq->FindParameter("g_out");
  ASSERT_GE(outputGain, 0);
  eq->SetParameter(outputGain, 0.9f);
  // The display is captured after the change, so it reflects the new value.
  const std::string display = eq->ParamDisplay(outputGain);
  bool changed = false;
  EXPECT_TRUE(ProcessNoiseBlock(*eq, &changed));
  EXPECT_TRUE(changed);

  const std::vector<uint8_t> chunk = eq->GetChunk(ChunkKind::kBank);
  ASSERT_FALSE(chunk.empty());
  std::unique_ptr<VstInstance> copy = Open(kLspEqualizer);
  ASSERT_TRUE(copy);
  // A fresh instance shows a different display. It matches only after the bank chunk has been
  // loaded, which shows that the chunk carries the parameter state.
  EXPECT_NE(copy->ParamDisplay(outputGain), display);
  copy->SetChunk(ChunkKind::kBank, chunk);
  EXPECT_EQ(copy->ParamDisplay(outputGain), display);
}

}  // namespace
}  // namespace vsthost
