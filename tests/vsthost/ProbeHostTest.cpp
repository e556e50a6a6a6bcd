// The loader library driving the probe plug-in through the VST interface.
#include <gtest/gtest.h>

#include <cstdio>

#include "ChannelBuffers.h"
#include "FileBytes.h"
#include "ProbePath.h"
#include "Resume.h"
#include "VstHost.h"

namespace vsthost {
namespace {

// Loads the probe through the chosen entry point with the given host identity, then opens it and
// resumes it at 48 kHz with 64-frame blocks. A failed load is recorded as a non-fatal test failure
// carrying the loader's message, and null is returned, so every caller must check the pointer
// before using it.
std::unique_ptr<VstInstance> OpenProbe(EntryPoint entry = EntryPoint::Any,
                                       const HostIdentity& identity = {}) {
  std::string error;
  std::unique_ptr<VstInstance> probe = VstInstance::Load(ProbePath(), entry, identity, &error);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
  // return void.
  EXPECT_TRUE(probe) << error;
  if (probe) {
    // Open must come before Resume: the probe asks the host for its identity at effOpen, and the
    // product-string tests depend on that query.
    probe->Open();
    Resume(*probe, 48000.0, 64);
  }
  return probe;
}

// Two channels of a ramp through one callback, at the probe's gain.
std::vector<double> ProcessRamp(VstInstance& probe, AudioCallback callback, double prefill) {
  // Feeds a 64-frame ramp of i/64 into both input channels, so frame 32 holds 0.5. The outputs are
  // prefilled so the accumulating callback has something to add to. Channel 1 of the result is
  // returned, widened to double.
  std::vector<double> result;
  if (callback == AudioCallback::kDouble) {
    ChannelBuffers<double> in(2, 64), out(2, 64);
    // Multiples of 1/64 are exact in both float and double, so the callers can compare the output
    // with EXPECT_EQ.
    for (int i = 0; i < 64; ++i) in.Channel(0)[i] = in.Channel(1)[i] = i / 64.0;
    out.Fill(prefill);
    EXPECT_TRUE(probe.ProcessDoubleReplacing(in.Pointers(), out.Pointers(), 64));
    result.assign(out.Channel(1), out.Channel(1) + 64);
  } else {
    ChannelBuffers<float> in(2, 64), out(2, 64);
    for (int i = 0; i < 64; ++i) in.Channel(0)[i] = in.Channel(1)[i] = i / 64.0f;
    out.Fill(static_cast<float>(prefill));
    // Any callback other than kDouble and kFloat goes to the accumulating entry.
    EXPECT_TRUE(callback == AudioCallback::kFloat
                    ? probe.ProcessReplacing(in.Pointers(), out.Pointers(), 64)
                    : probe.ProcessAccumulating(in.Pointers(), out.Pointers(), 64));
    result.assign(out.Channel(1), out.Channel(1) + 64);
  }
  return result;
}

// Each exported entry creates its own instance. The two instances must be separate objects that
// report the same identity and process a ramp identically.
TEST(ProbeHost, BothEntryPointsGiveTheSameInstance) {
  std::unique_ptr<VstInstance> viaMain = OpenProbe(EntryPoint::Main);
  std::unique_ptr<VstInstance> viaPluginMain = OpenProbe(EntryPoint::VSTPluginMain);
  ASSERT_TRUE(viaMain && viaPluginMain);
  const AEffect& a = *viaMain->Effect();
  const AEffect& b = *viaPluginMain->Effect();
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.magic, kEffectMagic);
  EXPECT_EQ(a.uniqueID, b.uniqueID);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.numParams, b.numParams);
  EXPECT_EQ(viaMain->ProductString(), viaPluginMain->ProductString());
  // The default parameter of 0.5 gives a gain of 1, so both outputs equal the ramp.
  EXPECT_EQ(ProcessRamp(*viaMain, AudioCallback::kFloat, 0.0),
            ProcessRamp(*viaPluginMain, AudioCallback::kFloat, 0.0));
}

// In the second case the product is empty, so the probe never asks for the vendor version and
// reports 0. The version asked for at entry is still 41201, because that query is unconditional.
// The third case uses the default identity.
TEST(ProbeHost, ThePlugInSeesTheConfiguredHost) {
  const struct {
    HostIdentity identity;
    const char* seen;
  } cases[] = {
      {{"REAPER", "Some Vendor", 41201}, "host=REAPER version=41201 entry=41201"},
      {{"", "", 41201}, "host= version=0 entry=41201"},
      {{}, "host=fernhollow vsthost version=10000 entry=10000"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<VstInstance> probe = OpenProbe(EntryPoint::Any, c.identity);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->ProductString(), c.seen);
    // ProductString reads the plug-in's own string, so the one host query counted here is the one
    // made at effOpen.
    EXPECT_EQ(probe->Host().CallCount(audioMasterGetProductString), 1);
  }
}

TEST(ProbeHost, EveryAudioCallbackReachesThePlugIn) {
  std::unique_ptr<VstInstance> probe = OpenProbe();
  ASSERT_TRUE(probe);
  // The probe's gain is twice the parameter: 2 × 0.25 = 0.5.
  probe->SetParameter(0, 0.25f);  // gain 0.5
  const struct {
    AudioCallback callback;
    double prefill;
    double offset;  // what the output holds beyond the processed input
  } cases[] = {
      {AudioCallback::kFloat, 0.25, 0.0},
      {AudioCallback::kDouble, 0.25, 0.0},
      {AudioCallback::kAccumulate, 0.25, 0.25},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(probe->HasCallback(c.callback));
    const std::vector<double> out = ProcessRamp(*probe, c.callback, c.prefill);
    for (int i = 0; i < 64; ++i) {
      // For the accumulating callback at frame 32: 0.5 × 0.5 + 0.25 = 0.5. Each product is an
      // exact binary fraction, so exact equality holds.
      EXPECT_EQ(out[i], i / 64.0 * 0.5 + c.offset) << AudioCallbackName(c.callback) << " frame " << i;
    }
  }
  // The host's sample position is expected to count the frames of all three calls: 3 × 64 = 192.
  EXPECT_EQ(probe->Host().SamplePosition(), 3 * 64);
}

TEST(ProbeHost, ParametersProgramsAndChunks) {
  std::unique_ptr<VstInstance> probe = OpenProbe();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->ParamName(0), "Gain");
  EXPECT_EQ(probe->ParamLabel(0), "x");
  // The display is twice the default value of 0.5, printed to three decimals.
  EXPECT_EQ(probe->ParamDisplay(0), "1.000");
  EXPECT_EQ(probe->FindParameter("Gain"), 0);
  // Name lookup ignores case but needs the whole name: "Gai" does not match.
  EXPECT_EQ(probe->FindParameter("gain"), 0);
  EXPECT_EQ(probe->FindParameter("A parameter with a long name"), 1);
  EXPECT_EQ(probe->FindParameter("Gai"), -1);

  EXPECT_EQ(probe->NumPrograms(), 3);
  probe->SetProgram(1);
  EXPECT_EQ(probe->Program(), 1);
  // Selecting program 1 writes that program's gain, 0.25, into parameter 0.
  EXPECT_EQ(probe->GetParameter(0), 0.25f);
  probe->SetProgramName("Quieter");
  EXPECT_EQ(probe->ProgramName(), "Quieter");
  VstIntPtr answer = -1;
  // The valid index returns 1. Index 3 is out of range, so it returns 0 and leaves the name empty.
  EXPECT_EQ(probe->ProgramNameIndexed(2, &answer), "Mute");
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(probe->ProgramNameIndexed(3, &answer), "");
  EXPECT_EQ(answer, 0);

  probe->SetParameter(1, 0.75f);
  // The chunk is 12 bytes, holding a 4-byte magic and the two floats 0.25 and 0.75 from the
  // current state.
  const std::vector<uint8_t> chunk = probe->GetChunk(ChunkKind::kProgram);
  ASSERT_EQ(chunk.size(), 12u);
  probe->SetProgram(0);
  EXPECT_EQ(probe->GetParameter(0), 0.5f);
  // The probe checks only the size and magic in effSetChunk, so a program chunk loads as a bank.
  // It restores both values that SetProgram(0) had replaced.
  EXPECT_EQ(probe->SetChunk(ChunkKind::kBank, chunk), 1);
  EXPECT_EQ(probe->GetParameter(0), 0.25f);
  EXPECT_EQ(probe->GetParameter(1), 0.75f);
  // Twelve zero bytes fail the magic check. An empty chunk fails the size check. Both leave the
  // state unchanged and return 0.
  EXPECT_EQ(probe->SetChunk(ChunkKind::kBank, std::vector<uint8_t>(12, 0)), 0);
  EXPECT_EQ(probe->SetChunk(ChunkKind::kBank, {}), 0);
}

TEST(ProbeHost, LoadFailuresAreReportedNotCrashed) {
  std::string error;
  EXPECT_FALSE(VstInstance::Load("no-such-plugin.so", EntryPoint::Any, {}, &error));
  // The error message names the missing path.
  EXPECT_NE(error.find("no-such-plugin.so"), std::string::npos) << error;

  const std::string text = testing::TempDir() + "vsthost-not-a-plugin.so";
  std::string ignored;
  // A three-byte text file stands in for a library that exists but cannot be loaded.
  ASSERT_TRUE(WriteFileBytes(text, {'h', 'i', '\n'}, &ignored));
  error.clear();
  EXPECT_FALSE(VstLibrary::Load(text, &error));
  EXPECT_FALSE(error.empty());
  std::remove(text.c_str());

  std::shared_ptr<VstLibrary> library = VstLibrary::Load(ProbePath(), &error);
  ASSERT_TRUE(library) << error;
  EXPECT_NE(library->Symbol("VSTPluginMain"), nullptr);
  EXPECT_EQ(library->Symbol("NoSuchExport"), nullptr);
  // Asking for the Main entry resolves to the same address as the exported "main" symbol.
  EXPECT_EQ(library->Entry(EntryPoint::Main, &error), library->Symbol("main"));
}

}  // namespace
}  // namespace vsthost
