/*
 * Exercises the Kettleby VST shell with a recording TestHost. It covers the AEffect record's
 * fields, parameter text opcodes, fixed-answer opcodes, canDo strings, the vendor-specific
 * display, pin properties and speaker arrangements, the three audio callbacks, refused sample
 * rates, callbacks on a record without an object, and telling hosts apart from their product
 * string and vendor version. The fixture installs its host as TestHost::current before creating
 * the plug-in, so every host query is recorded. TearDown closes the effect and clears the pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Kettleby.h"
#include "TestHost.h"

namespace {

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the constructor because the callback reads current on each call and answers 0
    // while it is null.
    TestHost::current = &host;
    plug = new Kettleby(TestHost::Callback);
    effect = plug->Effect();
  }
  void TearDown() override {
    Dispatch(effect, effClose);
    TestHost::current = nullptr;
  }
  // The buffer is prefilled with "untouched" so a query that writes nothing shows. Every text
  // opcode used here must answer 0.
  std::string Text(VstInt32 opcode, VstInt32 index) {
    char text[256] = "untouched";
    EXPECT_EQ(Dispatch(effect, opcode, index, 0, text), 0);
    return text;
  }

  TestHost host;
  Kettleby* plug = nullptr;
  AEffect* effect = nullptr;
};

}  // namespace

// Checks each fixed field of the record, and that object points back at the plug-in instance.
TEST_F(Shell, EffectRecordDescribesAStereoEffectWithAnEditor) {
  EXPECT_EQ(effect->magic, 0x56737450);
  EXPECT_EQ(effect->numParams, 35);
  EXPECT_EQ(effect->numPrograms, 6);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->flags, 0x1019);  // with an editor that can open a window
  EXPECT_EQ(effect->version, 10000);
  EXPECT_EQ(effect->uniqueID, VstFourCC('K', 't', 'b', 'y'));
  EXPECT_EQ(effect->ioRatio, 1.0f);
  EXPECT_EQ(effect->initialDelay, 0);
  EXPECT_EQ(effect->object, plug);
  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  // The input arrangement's pointer is written through value and the output's through ptr. Both
  // describe stereo.
  EXPECT_EQ(Dispatch(effect, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  EXPECT_EQ(in->type, kSpeakerArrStereo);
  EXPECT_EQ(out->numChannels, 2);
}

// Parameter 34 has an empty name and label and displays "0". Indices 35 and -1 leave the buffer
// untouched.
TEST_F(Shell, ParameterNamesLabelsAndDisplaysAndNoneForUnknownIndices) {
  struct Case { int index; const char* name; const char* label; const char* display; } cases[] = {
      {0, "Gain", "dB", "0"}, {17, "Tune", "Hz", "50.0"}, {18, "Band 1 Q", "Octave", "1.0"},
      {34, "", "", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Text(effGetParamName, c.index), c.name);
    EXPECT_EQ(Text(effGetParamLabel, c.index), c.label);
    EXPECT_EQ(Text(effGetParamDisplay, c.index), c.display);
  }
  EXPECT_EQ(Text(effGetParamName, 35), "untouched");
  EXPECT_EQ(Text(effGetParamName, -1), "untouched");
  // Setting parameter 1 to 15/24 must display exactly "3", with no decimals.
  effect->setParameter(effect, 1, 15.0f / 24.0f);
  EXPECT_EQ(Text(effGetParamDisplay, 1), "3");
}

// Each listed opcode gives its fixed answer. 70, 1000 and -3 are not handled and answer 0.
TEST_F(Shell, FixedOpcodesGiveTheirAnswersAndUnknownOnesZero) {
  struct Case { VstInt32 opcode; VstIntPtr answer; } cases[] = {
      {effGetVstVersion, 2400}, {effIdentify, 0x4E764566}, {effGetVendorVersion, 0},
      {effGetPlugCategory, 1}, {effCanBeAutomated, 1}, {effGetTailSize, 0},
      {effEditGetRect, 0}, {effEditOpen, 0}, {effProcessVarIo, 0}, {70, 0},
      {1000, 0}, {-3, 0}};
  for (const Case& c : cases) EXPECT_EQ(Dispatch(effect, c.opcode), c.answer) << c.opcode;
  char text[256];
  EXPECT_EQ(Dispatch(effect, effGetEffectName, 0, 0, text), 1);
  EXPECT_STREQ(text, "Kettleby");
  EXPECT_EQ(Dispatch(effect, effGetVendorString, 0, 0, text), 1);
  EXPECT_STREQ(text, "fernhollow");
  EXPECT_EQ(Dispatch(effect, effGetProductString, 0, 0, text), 1);
  EXPECT_STREQ(text, "");
  // Without a buffer the name query answers 0.
  EXPECT_EQ(Dispatch(effect, effGetEffectName), 0);
}

// Matching is case-sensitive, so the lowercase spelling answers 0. The empty string and a null
// pointer also answer 0.
TEST_F(Shell, CanDoAnswersOnlyWhatThePlugInDoesMatchingCase) {
  struct Case { const char* text; VstIntPtr answer; } cases[] = {
      {"receiveVstTimeInfo", 1}, {"receiveVstEvents", 0}, {"sendVstMidiEvent", 0},
      {"hasCockosExtensions", 0xBEEF0000}, {"hasCockosViewAsConfig", 0xBEEF0000},
      {"hascockosextensions", 0}, {"", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << c.text;
  }
  EXPECT_EQ(Dispatch(effect, effCanDo), 0);
}

// With index 7, opt is rendered as a normalized value of the parameter named by value: 1.0 on
// parameter 0 gives "12.0". Parameter 99 still gets the answer, but the text is left as it was. A
// null buffer or any other index answers 0.
TEST_F(Shell, DisplayForAnyNormalizedValue) {
  char text[256] = "";
  EXPECT_EQ(Dispatch(effect, effVendorSpecific, 7, 0, text, 1.0f), 0xBEEF);
  EXPECT_STREQ(text, "12.0");
  std::strcpy(text, "kept");
  EXPECT_EQ(Dispatch(effect, effVendorSpecific, 7, 99, text, 1.0f), 0xBEEF);
  EXPECT_STREQ(text, "kept");
  EXPECT_EQ(Dispatch(effect, effVendorSpecific, 7, 0, nullptr, 1.0f), 0);
  EXPECT_EQ(Dispatch(effect, effVendorSpecific, 6, 0, text, 1.0f), 0);
}

// Input pins report flags 3 and output pins report 1, and their labels count from 1. Pin index 2
// and a null record answer 0.
TEST_F(Shell, PinPropertiesNameEachOfTheTwoChannelsAndNoOther) {
  VstPinProperties pin{};
  EXPECT_EQ(Dispatch(effect, effGetInputProperties, 0, 0, &pin), 1);
  EXPECT_EQ(pin.flags, 3);
  EXPECT_STREQ(pin.label, "Input 1");
  EXPECT_EQ(Dispatch(effect, effGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_EQ(pin.flags, 1);
  EXPECT_STREQ(pin.label, "Output 2");
  EXPECT_EQ(Dispatch(effect, effGetInputProperties, 2, 0, &pin), 0);
  EXPECT_EQ(Dispatch(effect, effGetInputProperties, 0, 0, nullptr), 0);
}

// A one-channel input arrangement connects only input 0. processReplacing then reads the single
// buffer, and with every band at 0 dB the output equals the input sample for sample.
TEST_F(Shell, MonoArrangementFeedsTheOneBufferToChannelZero) {
  Dispatch(effect, effOpen);
  VstSpeakerArrangement mono{};
  mono.numChannels = 1;
  EXPECT_EQ(Dispatch(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
  EXPECT_TRUE(plug->InputConnected(0));
  EXPECT_FALSE(plug->InputConnected(1));
  std::vector<float> in(64, 0.5f), out(64, 0.0f);
  float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  effect->processReplacing(effect, inputs, outputs, 64);
  EXPECT_EQ(out, in);  // every band at 0 dB: bypassed
  // Counts outside the slots read as the nearest end.
  mono.numChannels = -2147483647 - 1;
  // The smallest int reads as 0 channels, which disconnects input 0. A null output arrangement
  // still answers 1.
  EXPECT_EQ(Dispatch(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), nullptr), 1);
  EXPECT_FALSE(plug->InputConnected(0));
}

// 0.3f comes back exactly through getParameter. A NaN keeps the earlier value, and index 35 is
// ignored and reads 0.
TEST_F(Shell, SetParameterIgnoresNaNAndUnknownIndicesAndIsNotReportedBack) {
  effect->setParameter(effect, 0, 0.3f);
  EXPECT_EQ(effect->getParameter(effect, 0), 0.3f);
  effect->setParameter(effect, 0, std::nanf(""));
  EXPECT_EQ(effect->getParameter(effect, 0), 0.3f);
  effect->setParameter(effect, 35, 1.0f);
  EXPECT_EQ(effect->getParameter(effect, 35), 0.0f);
  EXPECT_EQ(host.Count(audioMasterAutomate), 0);  // host changes are not reported back
}

// process adds its output to the host's buffers: 0.25 already there plus 0.5 passed through at 0
// dB gives 0.75.
TEST_F(Shell, AccumulatingCallbackAddsToTheHostBuffers) {
  Dispatch(effect, effOpen);
  std::vector<float> in(16, 0.5f), outL(16, 0.25f), outR(16, 0.25f);
  float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {outL.data(), outR.data()};
  effect->process(effect, inputs, outputs, 16);
  EXPECT_EQ(outL, std::vector<float>(16, 0.75f));
  EXPECT_EQ(outR, std::vector<float>(16, 0.75f));
}

// After a valid 48000, the rates 0, -1, NaN and infinity are each refused, and the rate stays
// 48000.
TEST_F(Shell, UnusableSampleRatesAreRefused) {
  Dispatch(effect, effOpen);
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  for (float rate : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
    EXPECT_EQ(plug->SampleRate(), 48000.0);
  }
}

// Copies the record and clears object so that no callback finds an instance. The dispatcher and
// getParameter answer 0, and the audio callbacks return without touching their null buffers. The
// real record is closed afterwards.
TEST(ShellNull, CallbacksOnARecordWithoutInstance) {
  AEffect dead{};
  TestHost host;
  TestHost::current = &host;
  Kettleby* plug = new Kettleby(TestHost::Callback);
  dead = *plug->Effect();
  dead.object = nullptr;
  EXPECT_EQ(dead.dispatcher(&dead, effGetVstVersion, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(dead.getParameter(&dead, 0), 0.0f);
  dead.setParameter(&dead, 0, 1.0f);
  dead.processReplacing(&dead, nullptr, nullptr, 16);
  dead.processDoubleReplacing(&dead, nullptr, nullptr, 16);
  dead.process(&dead, nullptr, nullptr, 16);
  Dispatch(plug->Effect(), effClose);
  TestHost::current = nullptr;
}

// Words inside the product string pick the host. "delivery" matches Live, while "Cubase Live" is
// taken as Cubase. An empty product string leaves the host unknown, and an unknown product still
// keeps its vendor version.
TEST(HostIdentification, ProductWordsAndVersionPickTheHost) {
  struct Case { const char* product; VstIntPtr version; int host; int hostVersion; } cases[] = {
      {"REAPER", 41201, kHostReaper, 0x40C01}, {"Steinberg Nuendo", 0, kHostNuendo, 0},
      {"", 41201, kHostUnknown, 0}, {"Cubase Live", 0, kHostCubase, 0}, {"delivery", 0, kHostLive, 0},
      {"Unheard Of", 100, kHostUnknown, 0x100}};
  for (const Case& c : cases) {
    TestHost host;
    host.product = c.product;
    host.vendorVersion = c.version;
    TestHost::current = &host;
    Kettleby* plug = new Kettleby(TestHost::Callback);
    Dispatch(plug->Effect(), effOpen);
    EXPECT_EQ(plug->HostId(), c.host) << c.product;
    EXPECT_EQ(plug->HostVersion(), c.hostVersion) << c.product;
    // The vendor version is asked for only when the product string is not empty.
    EXPECT_EQ(host.Count(audioMasterGetVendorVersion), *c.product ? 1 : 0);
    size_t asked = host.calls.size();
    Dispatch(plug->Effect(), effOpen);  // the host is asked only once
    EXPECT_EQ(host.Count(audioMasterGetProductString), 1);
    EXPECT_EQ(host.calls.size(), asked);
    Dispatch(plug->Effect(), effClose);
    TestHost::current = nullptr;
  }
}
