// The built plug-in libraries, driven through their exported entry points as a
// host drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PluginLibraries.h"

using vsthost::EntryPoint;
using vsthost::VstInstance;

namespace {

// Everything a host can observe of a fresh instance, as text, and its answer
// to a block of audio after every parameter was moved.
std::string Fingerprint(VstInstance& plug) {
  AEffect* e = plug.Effect();
  std::string text = plug.EffectName() + "|" + plug.VendorString() + "|" +
                     std::to_string(e->flags) + "|" + std::to_string(e->uniqueID) + "|" +
                     std::to_string(e->version) + "|" + std::to_string(e->numPrograms);
  for (int i = 0; i < plug.NumParams(); ++i) {
    plug.SetParameter(i, static_cast<float>((i * 37 % 100) / 100.0));
    text += "|" + plug.ParamName(i) + ":" + plug.ParamLabel(i) + ":" + plug.ParamDisplay(i);
  }
  std::vector<float> in(512), outL(512), outR(512);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(0.3 * std::sin(0.07 * i));
  float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {outL.data(), outR.data()};
  plug.ProcessReplacing(inputs, outputs, 512);
  for (float x : outL) text += "|" + std::to_string(x);
  return text;
}

}  // namespace

TEST(EntryPoints, BothExportsBehaveIdentically) {
  for (const PluginLibrary& library : PluginLibraries()) {
    auto viaMain = OpenResumed(library, EntryPoint::Main);
    auto viaVstMain = OpenResumed(library, EntryPoint::VSTPluginMain);
    ASSERT_TRUE(viaMain && viaVstMain);
    EXPECT_EQ(Fingerprint(*viaMain), Fingerprint(*viaVstMain)) << library;
  }
}

TEST(EntryPoints, OversizedFloatBlocksAreProcessedWhole) {
  // A host that breaks its announced block size still gets every frame.
  auto plug = OpenPlugin(LibraryNamed("Kettleby"));
  ASSERT_TRUE(plug);
  Resume(*plug, 48000.0, 64);
  std::vector<float> in(5000, 0.5f), out(5000, 0.0f);
  float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {out.data(), out.data()};
  plug->ProcessReplacing(inputs, outputs, 5000);
  EXPECT_EQ(out, in);
}
