// The audio callbacks of the plug-in this executable holds allocate nothing
// once the first block has run: in every callback, after a parameter change
// (which plans the cascades again), for a block longer than the announced
// size, for an empty one and for a host that hands no buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "HeapCounter.h"
#include "IPlugVSTEntry.h"
#include "OpenAndResume.h"

namespace {

constexpr int kBlock = 512;
constexpr int kLongBlock = 3 * kBlock + 17;

VstIntPtr SilentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

struct Buffers {
  std::vector<float> in[2], out[2];
  std::vector<double> inD[2], outD[2];
  float* inputs[2];
  float* outputs[2];
  double* inputsD[2];
  double* outputsD[2];

  Buffers() {
    for (int c = 0; c < 2; ++c) {
      in[c].resize(kLongBlock);
      out[c].resize(kLongBlock);
      inD[c].resize(kLongBlock);
      outD[c].resize(kLongBlock);
      for (int k = 0; k < kLongBlock; ++k) inD[c][k] = in[c][k] = static_cast<float>(0.5 * std::sin(0.01 * k + c));
      inputs[c] = in[c].data();
      outputs[c] = out[c].data();
      inputsD[c] = inD[c].data();
      outputsD[c] = outD[c].data();
    }
  }
};

class AudioCallbacks : public ::testing::Test {
 protected:
  void SetUp() override {
    effect = VSTPluginMain(SilentHost);
    ASSERT_NE(effect, nullptr);
    OpenAndResume(effect, 48000.0f, kBlock);
    // Every band away from 0 dB, so that no section is bypassed.
    for (int i = 0; i < effect->numParams; ++i) effect->setParameter(effect, i, 0.3f);
    RunAll(kBlock);  // the first block of each callback may settle what it needs
  }
  void TearDown() override {
    if (effect) Dispatch(effClose);
  }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  void RunAll(int frames) {
    effect->processReplacing(effect, io.inputs, io.outputs, frames);
    effect->process(effect, io.inputs, io.outputs, frames);
    effect->processDoubleReplacing(effect, io.inputsD, io.outputsD, frames);
  }

  AEffect* effect = nullptr;
  Buffers io;
};

}  // namespace

TEST_F(AudioCallbacks, AllocateNothingAfterTheFirstBlock) {
  struct Case {
    const char* what;
    std::function<void()> before;  // not counted
    std::function<void()> blocks;  // counted
  } cases[] = {
      {"blocks of the announced size", [] {}, [&] { RunAll(kBlock); }},
      {"blocks after a parameter change",
       [&] {
         effect->setParameter(effect, 0, 0.9f);
         effect->setParameter(effect, 1, 0.8f);
       },
       [&] { RunAll(kBlock); }},
      {"blocks after every band went to 0 dB",
       [&] {
         for (int i = 1; i < effect->numParams; ++i) effect->setParameter(effect, i, 0.5f);
       },
       [&] { RunAll(kBlock); }},
      {"blocks longer than announced", [] {}, [&] { RunAll(kLongBlock); }},
      {"empty blocks", [] {}, [&] { RunAll(0); }},
      {"blocks without host buffers", [] {},
       [&] {
         effect->processReplacing(effect, nullptr, nullptr, kBlock);
         effect->process(effect, nullptr, nullptr, kBlock);
         effect->processDoubleReplacing(effect, nullptr, nullptr, kBlock);
       }},
  };
  for (const Case& c : cases) {
    c.before();
    long allocations = 0;
    {
      HeapCounter counter;
      for (int round = 0; round < 4; ++round) c.blocks();
      allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0) << c.what;
  }
}
