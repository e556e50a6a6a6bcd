// The host callback as a plug-in sees it.
#include <gtest/gtest.h>

#include <cstring>

#include "VstHostContext.h"

namespace vsthost {
namespace {

// A plug-in record whose user field points at the fixture's context, which is where the callback
// finds its context once a plug-in is known.
class HostCallbackTest : public testing::Test {
 protected:
  HostCallbackTest() : mContext(HostIdentity{}) {
    mEffect.magic = kEffectMagic;
    mEffect.uniqueID = VstFourCC('T', 'e', 's', 't');
    mEffect.user = &mContext;
  }

  // Every argument the callback takes, with zeros and null as defaults, so each test names only
  // what it uses.
  VstIntPtr Call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                 float opt = 0.0f) {
    return VstHostCallback(&mEffect, opcode, index, value, ptr, opt);
  }

  VstHostContext mContext;
  AEffect mEffect{};
};

TEST_F(HostCallbackTest, AnswersTheConfiguredIdentity) {
  // With 100 characters, the name exceeds both string limits. The version of -5 checks that the
  // vendor version comes back unchanged, sign included.
  const std::string longName(100, 'n');
  const struct {
    HostIdentity identity;
    VstIntPtr productAnswer;
    std::string productSeen;  // in a buffer that starts empty
  } cases[] = {
      {{"REAPER", "Some Vendor", 41201}, 1, "REAPER"},
      {{longName, longName, -5}, 1, std::string(kVstMaxProductStrLen - 1, 'n')},
  };
  for (const auto& c : cases) {
    // Each case gets a context of its own, and the shared record is pointed at it.
    VstHostContext context(c.identity);
    mEffect.user = &context;
    // A canary after the nominal size: the host must not write past it.
    char product[kVstMaxProductStrLen + 8];
    // Only the nominal buffer is zeroed. The 8 bytes after it hold 'c' and must still do so after
    // the call.
    std::memset(product, 0, kVstMaxProductStrLen);
    std::memset(product + kVstMaxProductStrLen, 'c', 8);
    EXPECT_EQ(Call(audioMasterGetProductString, 0, 0, product), c.productAnswer);
    // A name that is too long is cut to kVstMaxProductStrLen - 1 characters, which leaves room for
    // the terminator inside the buffer.
    EXPECT_EQ(std::string(product), c.productSeen);
    EXPECT_EQ(std::string(product + kVstMaxProductStrLen, 8), "cccccccc");
    char vendor[kVstMaxVendorStrLen] = {};
    Call(audioMasterGetVendorString, 0, 0, vendor);
    EXPECT_EQ(std::string(vendor), c.identity.vendor.substr(0, kVstMaxVendorStrLen - 1));
    EXPECT_EQ(Call(audioMasterGetVendorVersion), c.identity.vendorVersion);
  }
}

TEST_F(HostCallbackTest, AnEmptyProductLeavesTheBufferUntouched) {
  VstHostContext context(HostIdentity{"", "", 0});
  mEffect.user = &context;
  char product[kVstMaxProductStrLen] = "previous";
  // An empty product answers 0 and writes nothing, not even a terminator, so the earlier text
  // survives.
  EXPECT_EQ(Call(audioMasterGetProductString, 0, 0, product), 0);
  EXPECT_STREQ(product, "previous");
}

TEST_F(HostCallbackTest, AnswersVersionRateBlockIdAndCanDo) {
  mContext.SetSampleRate(96000.0);
  mContext.SetBlockSize(256);
  EXPECT_EQ(Call(audioMasterVersion), 2400);
  // The rate comes back as a whole number in the integer return value.
  EXPECT_EQ(Call(audioMasterGetSampleRate), 96000);
  EXPECT_EQ(Call(audioMasterGetBlockSize), 256);
  EXPECT_EQ(Call(audioMasterCurrentId), VstFourCC('T', 'e', 's', 't'));
  char timeInfo[] = "sendVstTimeInfo";
  // canDo compares the whole string. A longer string that starts with a known one, like a null
  // pointer, answers 0.
  char unknown[] = "sendVstTimeInfoPlease";
  EXPECT_EQ(Call(audioMasterCanDo, 0, 0, timeInfo), 1);
  EXPECT_EQ(Call(audioMasterCanDo, 0, 0, unknown), 0);
  EXPECT_EQ(Call(audioMasterCanDo), 0);
  EXPECT_EQ(Call(audioMasterIdle), 0);
  EXPECT_EQ(Call(audioMasterProcessEvents), 0);
  // Unknown opcodes, above the range and negative, answer 0.
  EXPECT_EQ(Call(1000), 0);
  EXPECT_EQ(Call(-1), 0);
  // The count includes the call with a null string.
  EXPECT_EQ(mContext.CallCount(audioMasterCanDo), 3);
}

TEST_F(HostCallbackTest, TimeInfoFollowsTheTransport) {
  mContext.SetSampleRate(48000.0);
  // 144000 frames at 48000 Hz are 3 seconds, which is 6 quarter notes at 120 per minute. In 4/4,
  // the current bar then starts at quarter 4.
  mContext.Advance(48000 * 3);  // six beats at 120 per minute
  // The answer is a pointer carried in the integer result, and the value argument asks for tempo.
  const VstTimeInfo* time = reinterpret_cast<const VstTimeInfo*>(Call(audioMasterGetTime, 0, kVstTempoValid));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->samplePos, 144000.0);
  EXPECT_EQ(time->sampleRate, 48000.0);
  EXPECT_EQ(time->tempo, 120.0);
  EXPECT_EQ(time->ppqPos, 6.0);
  EXPECT_EQ(time->barStartPos, 4.0);
  EXPECT_EQ(time->timeSigNumerator, 4);
  EXPECT_EQ(time->timeSigDenominator, 4);
  const VstInt32 valid = kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid | kVstBarsValid;
  // Only these bits must be set; other flags are not checked.
  EXPECT_EQ(time->flags & valid, valid);
}

TEST_F(HostCallbackTest, RecordsEditsInOrder) {
  Call(audioMasterBeginEdit, 3);
  Call(audioMasterAutomate, 3, 0, nullptr, 0.25f);
  Call(audioMasterAutomate, 3, 0, nullptr, 0.5f);
  Call(audioMasterEndEdit, 3);
  // Begin and end carry no value and are recorded with 0.
  const std::vector<ParamEdit> expected = {{ParamEdit::kBegin, 3, 0.0f},
                                           {ParamEdit::kAutomate, 3, 0.25f},
                                           {ParamEdit::kAutomate, 3, 0.5f},
                                           {ParamEdit::kEnd, 3, 0.0f}};
  EXPECT_EQ(mContext.Edits(), expected);
  EXPECT_EQ(mContext.CallCount(audioMasterAutomate), 2);
}

TEST_F(HostCallbackTest, FindsTheContextBeforeTheRecordIsKnown) {
  // During the entry point the plug-in may pass null, or a record whose
  // user field it has not cleared.
  VstHostContext entering(HostIdentity{"Entering", "", 123});
  AEffect foreign{};
  foreign.user = &foreign;
  {
    // While the scope lives, a call with no record, or with a record whose user field is not a
    // context, resolves to the scoped context.
    HostContextScope scope(&entering);
    EXPECT_EQ(VstHostCallback(nullptr, audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f), 123);
    EXPECT_EQ(VstHostCallback(&foreign, audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f), 123);
  }
  // Once the scope has ended, the fixture's record leads back to its own context.
  EXPECT_EQ(Call(audioMasterGetVendorVersion), mContext.Identity().vendorVersion);
  // Without any context only the interface version is known.
  EXPECT_EQ(VstHostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
  // With no context at all, the vendor version answers 0.
  EXPECT_EQ(VstHostCallback(nullptr, audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f), 0);
}

}  // namespace
}  // namespace vsthost
