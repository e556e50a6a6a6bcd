// The single-precision callbacks of the plug-in this executable holds, which
// work on the host's buffers directly, against the double one: every output
// must be what the framework's conversions around the double path give (the
// double result rounded to float, or that added in single precision to what
// the host's buffer held), in place or not, with the same meter levels, on
// every instruction-set path. The float callbacks are called from a thread
// whose floating-point environment is as unlike the standard one as it can
// be; the double one from a standard thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <xmmintrin.h>

#include "IGraphics.h"
#include "IControl.h"
#include "IPlugVSTEntry.h"
#include "SimdPath.h"
#include "SimdPathParam.h"

namespace {

constexpr int kBlock = 512;
constexpr int kChannels = 2;

VstIntPtr SilentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

template <class T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Flush-to-zero, denormals-are-zero, rounding towards zero, every exception
// unmasked: any arithmetic of the plug-in in this environment would trap or
// round differently.
constexpr unsigned kHostileEnvironment = 0x8000 | 0x40 | 0x6000;

// Runs `call` with the thread in that environment; answers the environment
// the call left.
template <class Run>
unsigned InHostileEnvironment(Run call) {
  const unsigned standard = _mm_getcsr();
  _mm_setcsr(kHostileEnvironment);
  call();
  const unsigned after = _mm_getcsr();
  _mm_setcsr(standard);
  return after;
}

enum class Call { kReplace, kReplaceInPlace, kAccumulate, kAccumulateInPlace };
constexpr Call kCalls[] = {Call::kReplace, Call::kReplaceInPlace, Call::kAccumulate, Call::kAccumulateInPlace};

const char* Name(Call call) {
  switch (call) {
    case Call::kReplace: return "processReplacing";
    case Call::kReplaceInPlace: return "processReplacing in place";
    case Call::kAccumulate: return "process";
    case Call::kAccumulateInPlace: return "process in place";
  }
  return "";
}

// What a block does besides carrying a signal.
enum class Twist { kNone, kNoRightOutput, kRightInputDisconnected, kParameterChange };

struct Block {
  const char* what;
  int frames;
  double level;  // of the noise; 0 for silence
  float special = 0.0f;  // put into the middle of the left channel when not 0
  Twist twist = Twist::kNone;
};

class FloatCallbacks : public ::testing::TestWithParam<SimdPath> {
 protected:
  void SetUp() override {
    if (!BiquadSetPath(GetParam())) GTEST_SKIP() << "this CPU cannot run the path";
    for (AEffect*& effect : effects) {
      effect = VSTPluginMain(SilentHost);
      ASSERT_NE(effect, nullptr);
      Dispatch(effect, effOpen);
      Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
      Dispatch(effect, effSetBlockSize, 0, kBlock);
      Dispatch(effect, effMainsChanged, 0, 1);
      // Every band boosted or cut by its own amount, the output gain off unity.
      for (int i = 0; i < effect->numParams; ++i) effect->setParameter(effect, i, 0.2f + 0.6f * ((i * 7) % 11) / 10.0f);
    }
  }
  void TearDown() override {
    for (AEffect* effect : effects)
      if (effect) Dispatch(effect, effClose);
    BiquadSetPath(BiquadBestPath());
  }

  static VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                            void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }

  static IPlugBase* Plug(AEffect* effect) { return static_cast<IPlugBase*>(effect->object); }

  // The editor's control values, which hold the meter levels.
  static std::vector<double> ControlValues(AEffect* effect) {
    std::vector<double> values;
    IGraphics* editor = Plug(effect)->Editor();
    for (int i = 0; IControl* control = editor->Control(i); ++i) values.push_back(control->Value());
    return values;
  }

  void ApplyTwist(const Block& block, bool before) {
    for (AEffect* effect : effects) {
      IPlugBase* plug = Plug(effect);
      if (block.twist == Twist::kRightInputDisconnected) {
        IPlugLockGuard lock(plug->Lock());
        plug->ConnectInputs(1, 1, !before);
      } else if (block.twist == Twist::kParameterChange && before) {
        effect->setParameter(effect, 0, 0.9f);
        effect->setParameter(effect, 3, 0.5f);  // a band to 0 dB
      }
    }
  }

  // effects[0] takes the double callback, effects[1 + k] the float one as kCalls[k].
  AEffect* effects[1 + std::size(kCalls)] = {};
};

TEST_P(FloatCallbacks, GiveTheDoubleCallbacksResultsRounded) {
  const float kInfinity = std::numeric_limits<float>::infinity();
  const Block blocks[] = {
      {"noise", kBlock, 0.3},
      {"a short block", 64, 0.3},
      {"an odd block", 37, 0.5},
      {"one frame", 1, 0.3},
      {"no frames", 0, 0.3},
      {"a block longer than announced", 2 * kBlock + 77, 0.3},
      {"a block without a right output", 200, 0.3, 0.0f, Twist::kNoRightOutput},
      {"a block with the right input disconnected", 300, 0.3, 0.0f, Twist::kRightInputDisconnected},
      {"a parameter change", kBlock, 0.3, 0.0f, Twist::kParameterChange},
      {"tiny noise", kBlock, 1e-32},
      {"subnormal noise", kBlock, 1e-40},
      {"silence", 3 * kBlock, 0.0},
      {"noise again", kBlock, 0.3},
      {"silence while the tails die", 24 * kBlock, 0.0},
      {"an infinity", kBlock, 0.3, kInfinity},
      {"recovered", kBlock, 0.3},
      {"a NaN", kBlock, 0.3, std::numeric_limits<float>::quiet_NaN()},
      {"a sample beyond the float range after the gain", kBlock, 0.3, 3e38f},
      {"recovered again", kBlock, 0.3},
  };
  std::mt19937 random(5);
  std::normal_distribution<double> gauss(0.0, 1.0);
  for (const Block& block : blocks) {
    const int n = block.frames;
    std::vector<float> in[kChannels], held[kChannels];
    for (int c = 0; c < kChannels; ++c) {
      for (int i = 0; i < n; ++i) {
        in[c].push_back(static_cast<float>(block.level * gauss(random)));
        // An accumulating host's buffer, now and then holding a subnormal.
        held[c].push_back(i % 5 == 2 ? 3e-41f : static_cast<float>(0.2 * gauss(random)));
      }
    }
    if (block.special != 0.0f) in[0][n / 2] = block.special;
    ApplyTwist(block, true);

    // The double callback, in the pieces the float ones take.
    std::vector<double> doubles[kChannels];
    for (int c = 0; c < kChannels; ++c) doubles[c].assign(in[c].begin(), in[c].end());
    const bool rightOut = block.twist != Twist::kNoRightOutput;
    for (int start = 0; start == 0 || start < n; start += kBlock) {
      double* io[] = {doubles[0].data() + start, doubles[1].data() + start};
      double* outs[] = {io[0], rightOut ? io[1] : nullptr};
      effects[0]->processDoubleReplacing(effects[0], io, outs, std::min(kBlock, n - start));
    }
    const std::vector<double> meters = ControlValues(effects[0]);

    for (size_t k = 0; k < std::size(kCalls); ++k) {
      const Call call = kCalls[k];
      AEffect* effect = effects[1 + k];
      const bool inPlace = call == Call::kReplaceInPlace || call == Call::kAccumulateInPlace;
      const bool adds = call == Call::kAccumulate || call == Call::kAccumulateInPlace;
      std::vector<float> input[kChannels] = {in[0], in[1]};
      std::vector<float> output[kChannels] = {held[0], held[1]};
      float* inputs[] = {input[0].data(), input[1].data()};
      float* outputs[] = {inPlace ? inputs[0] : output[0].data(), inPlace ? inputs[1] : output[1].data()};
      if (!rightOut) outputs[1] = nullptr;
      const unsigned left = InHostileEnvironment([&] {
        if (adds)
          effect->process(effect, inputs, outputs, n);
        else
          effect->processReplacing(effect, inputs, outputs, n);
      });
      ASSERT_EQ(left, kHostileEnvironment) << Name(call) << ", " << block.what << ": the host's environment";

      for (int c = 0; c < (rightOut ? kChannels : 1); ++c) {
        const std::vector<float>& before = inPlace ? in[c] : held[c];
        for (int i = 0; i < n; ++i) {
          const float rounded = static_cast<float>(doubles[c][i]);
          const float expected = adds ? rounded + before[i] : rounded;
          ASSERT_TRUE(SameBits(outputs[c][i], expected))
              << Name(call) << ", " << block.what << ": channel " << c << " frame " << i << " is " << outputs[c][i]
              << " instead of " << expected;
        }
      }
      if (!inPlace) {
        for (int c = 0; c < kChannels; ++c)
          for (int i = 0; i < n; ++i)
            ASSERT_TRUE(SameBits(input[c][i], in[c][i])) << Name(call) << " changed its input at frame " << i;
      }
      const std::vector<double> levels = ControlValues(effect);
      ASSERT_EQ(levels.size(), meters.size());
      for (size_t i = 0; i < levels.size(); ++i)
        ASSERT_TRUE(SameBits(levels[i], meters[i])) << Name(call) << ", " << block.what << ": control " << i;
    }
    ApplyTwist(block, false);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FloatCallbacks, FERN_EVERY_SIMD_PATH);

}  // namespace
