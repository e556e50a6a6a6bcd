/*
 * Tests the framework's default behaviour through a minimal subclass that adds nothing of its own.
 * The tests cover channel-configuration legality, the default process path, scratch buffers for
 * unconnected or silent channels, null host buffers, and parameter changes from the editor
 * reaching the host. Every process call runs while the test holds the plug's lock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "IPlugVST.h"
#include "TestHost.h"

namespace {

// The framework's defaults, with no plug-in behaviour of its own.
class PassThrough : public IPlugVST {
 public:
  // The io text is the channel configuration that LegalIO checks. nParams defaults to 2, so index
  // 2 falls outside the parameter table.
  explicit PassThrough(const char* io, int nParams = 2)
      : IPlugVST(TestHost::Callback, nParams, io, 6, "Pass", "", "fernhollow", 0x10000, 1, 2, 0,
                 false, false, false) {}
};

}  // namespace

TEST(Base, ChannelConfigurationTextDecidesWhichCountsAreLegal) {
  PassThrough plug("1-1 2-2");
  // With the text "1-1 2-2", both counts are expected to be 2.
  EXPECT_EQ(plug.InputChannelCount(), 2);
  EXPECT_EQ(plug.OutputChannelCount(), 2);
  // By these expected results, -1 accepts any count. So 1 with -1 matches "1-1", while 3 with -1
  // matches no entry.
  struct Case { int in, out; bool legal; } cases[] = {
      {1, -1, true}, {2, 2, true}, {1, 1, true}, {1, 2, false}, {3, -1, false}, {-1, -1, true}};
  for (const Case& c : cases) EXPECT_EQ(plug.LegalIO(c.in, c.out), c.legal) << c.in << "-" << c.out;
}

TEST(Base, DefaultProcessCopiesInputsAndSilencesTheRest) {
  PassThrough plug("1-2");
  IPlugLockGuard lock(plug.Lock());  // as the audio callbacks hold it
  std::vector<double> in = {0.5, -0.25, 1.0};
  std::vector<double> out0(3, 9.0), out1(3, 9.0);
  double* inputs[] = {in.data()};
  double* outputs[] = {out0.data(), out1.data()};
  // There is one input and two outputs: the first output copies the input, and the second,
  // prefilled with 9.0, must come back as zeros.
  plug.ProcessHostDouble(inputs, outputs, 3);
  EXPECT_EQ(out0, in);
  EXPECT_EQ(out1, std::vector<double>(3, 0.0));
}

TEST(Base, BlockFramesZeroScratchOnlyWhenChanged) {
  PassThrough plug("1-1 2-2");
  IPlugLockGuard lock(plug.Lock());
  plug.ConnectInputs(1, 1, false);
  std::vector<float> in(4, 0.5f), out0(4), out1(4);
  float* inputs[] = {in.data()};
  float* outputs[] = {out0.data(), out1.data()};
  plug.ProcessHostFloat(inputs, outputs, 4, IPlugBase::FloatWrite::kReplace);
  // Channel 0 took the single host buffer; channel 1 read silence.
  EXPECT_EQ(out0, in);
  EXPECT_EQ(out1, std::vector<float>(4, 0.0f));
  plug.SetBlockFrames(1024);
  EXPECT_EQ(plug.BlockFrames(), 1024);
}

TEST(Base, HostileBlockSizesNeverOverrunScratch) {
  for (int blockSize : {-5, 0, 1, 7}) {
    PassThrough plug("1-1 2-2");
    IPlugLockGuard lock(plug.Lock());
    // Sizes of zero, below zero or far smaller than the 1000 frames must still give output equal
    // to input in both the float and double paths.
    plug.SetBlockFrames(blockSize);
    const int frames = 1000;
    std::vector<float> l(frames), r(frames), outL(frames), outR(frames);
    for (int i = 0; i < frames; ++i) l[i] = r[i] = static_cast<float>(i);
    float* inputs[] = {l.data(), r.data()};
    float* outputs[] = {outL.data(), outR.data()};
    plug.ProcessHostFloat(inputs, outputs, frames, IPlugBase::FloatWrite::kReplace);
    EXPECT_EQ(outL, l) << blockSize;
    // A silent channel in a double block also runs through scratch.
    plug.ConnectOutputs(1, 1, false);
    std::vector<double> dl(frames, 1.0), dout(frames);
    double* dinputs[] = {dl.data(), dl.data()};
    double* doutputs[] = {dout.data()};
    plug.ProcessHostDouble(dinputs, doutputs, frames);
    EXPECT_EQ(dout, dl) << blockSize;
  }
}

TEST(Base, MissingHostBuffersReadSilenceAndWriteNowhere) {
  PassThrough plug("1-1 2-2");
  IPlugLockGuard lock(plug.Lock());
  std::vector<double> out(8, 3.0);
  double* inputs[] = {nullptr, nullptr};
  double* outputs[] = {out.data(), nullptr};
  // Null entries read as silence, so the 3.0 prefill becomes zeros. Fully null arrays must not
  // crash, and accumulating silence leaves 3.0 in place.
  plug.ProcessHostDouble(inputs, outputs, 8);
  EXPECT_EQ(out, std::vector<double>(8, 0.0));
  plug.ProcessHostDouble(nullptr, nullptr, 8);
  std::vector<float> fout(8, 3.0f);
  float* foutputs[] = {fout.data(), nullptr};
  plug.ProcessHostFloat(nullptr, foutputs, 8, IPlugBase::FloatWrite::kAccumulate);
  EXPECT_EQ(fout, std::vector<float>(8, 3.0f));
}

TEST(Base, EditorChangesAreReportedToTheHost) {
  TestHost host;
  TestHost::current = &host;
  PassThrough plug("1-1 2-2");
  plug.Param(0)->DefineDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
  // Normalized 0.75 over -12 to 12 gives -12 + 0.75 × 24 = 6 dB, reported as one automate call for
  // index 0.
  plug.SetParameterFromGUI(0, 0.75);
  plug.SetParameterFromGUI(2, 0.75);  // outside the table: nothing
  ASSERT_EQ(host.Count(audioMasterAutomate), 1);
  EXPECT_EQ(host.calls.back().index, 0);
  EXPECT_EQ(host.calls.back().opt, 0.75f);
  EXPECT_DOUBLE_EQ(plug.Param(0)->PlainValue(), 6.0);
  TestHost::current = nullptr;
}
