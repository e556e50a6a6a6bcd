// The built plug-in libraries, driven through their exported entry points as a
// host drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VstHost.h"

using vsthost::EntryPoint;
using vsthost::VstInstance;

namespace {

constexpr double kPi = 3.141592653589793;
const char* const kPlugins[] = {FERN_KETTLEBY_LIBRARY, FERN_TONARIUM_LIBRARY, FERN_HARMONARD_LIBRARY};

std::unique_ptr<VstInstance> Open(const char* path, EntryPoint entry = EntryPoint::VSTPluginMain) {
  std::string error;
  auto plug = VstInstance::Load(path, entry, vsthost::HostIdentity{}, &error);
  EXPECT_TRUE(plug) << path << ": " << error;
  if (plug) {
    plug->Open();
    plug->SetSampleRate(48000.0);
    plug->SetBlockSize(512);
    plug->SetMains(true);
  }
  return plug;
}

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
  for (const char* path : kPlugins) {
    auto viaMain = Open(path, EntryPoint::Main);
    auto viaVstMain = Open(path, EntryPoint::VSTPluginMain);
    ASSERT_TRUE(viaMain && viaVstMain);
    EXPECT_EQ(Fingerprint(*viaMain), Fingerprint(*viaVstMain)) << path;
  }
}

TEST(EntryPoints, KettlebyBand9LiftsEightHundredHertzByTwelveDecibels) {
  auto plug = Open(FERN_KETTLEBY_LIBRARY);
  ASSERT_TRUE(plug);
  plug->SetParameter(plug->FindParameter("Band 9 Gain"), 1.0f);
  const int frames = 48000;
  std::vector<float> in(frames), outL(frames), outR(frames);
  for (int i = 0; i < frames; ++i) in[i] = static_cast<float>(0.25 * std::sin(2.0 * kPi * 800.0 * i / 48000.0));
  for (int start = 0; start < frames; start += 512) {
    float* inputs[] = {in.data() + start, in.data() + start};
    float* outputs[] = {outL.data() + start, outR.data() + start};
    plug->ProcessReplacing(inputs, outputs, std::min(512, frames - start));
  }
  double dry = 0.0, wet = 0.0;
  for (int i = frames / 2; i < frames; ++i) {
    dry += double(in[i]) * in[i];
    wet += double(outL[i]) * outL[i];
  }
  EXPECT_NEAR(10.0 * std::log10(wet / dry), 12.0, 0.1);
  EXPECT_EQ(outL, outR);
}

TEST(EntryPoints, OversizedFloatBlocksAreProcessedWhole) {
  // A host that breaks its announced block size still gets every frame.
  auto plug = Open(FERN_KETTLEBY_LIBRARY);
  ASSERT_TRUE(plug);
  plug->SetBlockSize(64);
  std::vector<float> in(5000, 0.5f), out(5000, 0.0f);
  float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {out.data(), out.data()};
  plug->ProcessReplacing(inputs, outputs, 5000);
  EXPECT_EQ(out, in);
}
