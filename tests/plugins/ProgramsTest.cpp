// Programs as a host sees them: names, selection, what each program keeps,
// renaming, and the texts copied back.
#include <cstring>
#include <string>

#include "PluginSides.h"

namespace {

using vsthost::VstInstance;

class Programs : public ::testing::TestWithParam<Side> {
 protected:
  void SetUp() override {
    plugin = OpenOn(GetParam());
    ASSERT_TRUE(plugin);
  }
  std::string Name(int index) { return plugin->ProgramNameIndexed(index); }

  std::unique_ptr<VstInstance> plugin;
};

TEST_P(Programs, FirstSelectionNamesAUserPresetAndEachProgramKeepsItsValues) {
  ASSERT_EQ(plugin->NumPrograms(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Name(i), "- " + std::to_string(i + 1) + " -");
  VstIntPtr answer = -1;
  EXPECT_EQ(plugin->ProgramNameIndexed(6, &answer), "");
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(plugin->Program(), 0);

  // A program selected for the first time keeps the sound and takes the next
  // user preset name; one selected again gives back what it held when left.
  plugin->SetParameter(0, 0.75f);
  plugin->SetProgram(3);
  EXPECT_EQ(plugin->Program(), 3);
  EXPECT_EQ(Name(3), "user preset 1");
  EXPECT_EQ(plugin->GetParameter(0), 0.75f);
  plugin->SetProgram(4);
  EXPECT_EQ(Name(4), "user preset 2");
  plugin->SetParameter(0, 0.25f);
  plugin->SetProgram(3);
  EXPECT_EQ(plugin->GetParameter(0), 0.75f);
  plugin->SetProgram(4);
  EXPECT_EQ(plugin->GetParameter(0), 0.25f);

  // Only names that still hold the words count.
  plugin->SetProgramName("Snare");
  EXPECT_EQ(plugin->ProgramName(), "Snare");
  plugin->SetProgram(5);
  EXPECT_EQ(Name(5), "user preset 2");
  // The first program was only ever left, never selected: it is named now.
  plugin->SetProgram(0);
  EXPECT_EQ(Name(0), "user preset 3");
  EXPECT_EQ(plugin->GetParameter(0), 0.25f);

  plugin->SetProgram(6);
  plugin->SetProgram(-1);
  EXPECT_EQ(plugin->Program(), 0);
  EXPECT_EQ(Name(4), "Snare");
}

TEST_P(Programs, LongNamesAreCutAt255Characters) {
  plugin->SetProgramName(std::string(300, 'x') + "tail");
  char text[512];
  std::memset(text, 0x7f, sizeof text);
  plugin->Dispatch(effGetProgramName, 0, 0, text);
  EXPECT_EQ(std::string(text), std::string(255, 'x'));
  for (size_t k = 256; k < sizeof text; ++k) ASSERT_EQ(text[k], 0x7f) << "written at " << k;

  plugin->SetProgramName("");  // an empty name keeps the old one
  EXPECT_EQ(plugin->ProgramName(), std::string(255, 'x'));
}

// Every text comes back whole, terminated, and nothing is written after it.
TEST_P(Programs, TextsAreCopiedWholeAndNoFurther) {
  struct Request {
    VstInt32 opcode;
    VstInt32 index;
  };
  std::vector<Request> requests = {{effGetEffectName, 0}, {effGetVendorString, 0},
                                   {effGetProductString, 0}, {effGetProgramName, 0}};
  for (int i = 0; i < plugin->NumPrograms(); ++i) requests.push_back({effGetProgramNameIndexed, i});
  for (int i = 0; i < plugin->NumParams(); ++i) {
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) requests.push_back({opcode, i});
  }
  for (const Request& r : requests) {
    char text[512];
    std::memset(text, 0x7f, sizeof text);
    plugin->Dispatch(r.opcode, r.index, 0, text);
    const char* end = static_cast<const char*>(std::memchr(text, '\0', 256));
    ASSERT_TRUE(end) << "opcode " << r.opcode << " index " << r.index << " left no terminated text";
    for (const char* p = end + 1; p < text + sizeof text; ++p) {
      ASSERT_EQ(*p, 0x7f) << "opcode " << r.opcode << " index " << r.index << " wrote past its text";
    }
  }
  EXPECT_EQ(plugin->EffectName(), ThisPlugin().name);
  EXPECT_EQ(plugin->VendorString(), "fernhollow");
  EXPECT_EQ(plugin->ParamName(0), "Gain");
}

// effVendorSpecific with index 7 shows a parameter's text for any value, but
// only when its value names a parameter; -2^32 names none, even though it
// is 0 when cut to 32 bits.
TEST_P(Programs, DisplayForNoParameterWritesNothing) {
  for (VstIntPtr value : {VstIntPtr{-1}, -(VstIntPtr{1} << 32), -(VstIntPtr{1} << 32) + 1,
                          VstIntPtr{1} << 32, VstIntPtr{plugin->NumParams()}}) {
    char text[256];
    std::memset(text, 0x7f, sizeof text);
    EXPECT_EQ(plugin->Dispatch(effVendorSpecific, effGetParamDisplay, value, text, 0.5f), 0xBEEF);
    EXPECT_EQ(text[0], 0x7f) << value;
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, Programs, BothSides(), SideName);

}  // namespace
