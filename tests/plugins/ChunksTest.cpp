// State chunks as a host moves them between instances: the byte layout,
// exact round trips between the plug-in held in-process and its built
// library, bare and short blocks, and requests that must change nothing.
#include <cstring>
#include <limits>
#include <vector>

#include "PluginSides.h"
#include "StateBytes.h"

namespace {

using vsthost::ChunkKind;
using vsthost::VstInstance;

class Chunks : public ::testing::TestWithParam<Side> {
 protected:
  void SetUp() override {
    plugin = OpenOn(GetParam());
    ASSERT_TRUE(plugin);
  }
  // A different normalized value for every parameter.
  void SetEveryParameter(VstInstance& p) {
    for (int i = 0; i < p.NumParams(); ++i) p.SetParameter(i, static_cast<float>((i * 37) % 101) / 100.0f);
  }
  static void PutDouble(std::vector<uint8_t>& chunk, int index, double v) {
    std::memcpy(chunk.data() + kStateHeaderBytes + 8 * index, &v, sizeof v);
  }
  static double GetDouble(const std::vector<uint8_t>& chunk, int index) {
    double v;
    std::memcpy(&v, chunk.data() + kStateHeaderBytes + 8 * index, sizeof v);
    return v;
  }

  std::unique_ptr<VstInstance> plugin;
};

TEST_P(Chunks, HoldTheStoredHeaderThenEachValueAsALittleEndianDouble) {
  plugin->SetParameter(0, 0.75f);  // Gain -12..12 dB: 6 dB
  const std::vector<uint8_t> program = plugin->GetChunk(ChunkKind::kProgram);
  EXPECT_EQ(plugin->GetChunk(ChunkKind::kBank), program);
  ASSERT_EQ(program.size(), 8u + 8u * ThisPlugin().params);
  // Stored sessions begin with these bytes.
  EXPECT_EQ(std::string(program.begin(), program.begin() + 8), std::string("tffp\0\0\1\0", 8));
  const uint8_t six[8] = {0, 0, 0, 0, 0, 0, 0x18, 0x40};  // 6.0
  EXPECT_EQ(std::vector<uint8_t>(program.begin() + 8, program.begin() + 16), std::vector<uint8_t>(six, six + 8));
  EXPECT_EQ(std::vector<uint8_t>(program.end() - 8, program.end()),
            std::vector<uint8_t>(ThisPlugin().lastDefault, ThisPlugin().lastDefault + 8));
}

// Saved on one side, loaded into a fresh instance on the other: every value
// comes back to the bit.
TEST_P(Chunks, RoundTripToTheOtherSideRestoresEveryParameterExactly) {
  SetEveryParameter(*plugin);
  for (ChunkKind kind : {ChunkKind::kProgram, ChunkKind::kBank}) {
    const std::vector<uint8_t> saved = plugin->GetChunk(kind);
    std::unique_ptr<VstInstance> fresh = OpenOn(OtherSide(GetParam()));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->SetChunk(kind, saved), 1);
    EXPECT_EQ(fresh->GetChunk(kind), saved);
    for (int i = 0; i < plugin->NumParams(); ++i) {
      ASSERT_EQ(fresh->GetParameter(i), plugin->GetParameter(i)) << i;
      ASSERT_EQ(fresh->ParamDisplay(i), plugin->ParamDisplay(i)) << i;
    }
    EXPECT_EQ(fresh->Program(), 0);
    EXPECT_EQ(fresh->ProgramName(), "- 1 -");
  }
}

// A block without the header loads as one with it; its values are clamped
// into their ranges (a tune of 2 Hz to 20).
TEST_P(Chunks, BareBlockLoadsLikeOneWithTheHeader) {
  const std::vector<double> values(ThisPlugin().params, 2.0);
  EXPECT_EQ(plugin->SetChunk(ChunkKind::kProgram, StateBlock(values, false)), 1);
  std::unique_ptr<VstInstance> headed = OpenOn(GetParam());
  ASSERT_TRUE(headed);
  EXPECT_EQ(headed->SetChunk(ChunkKind::kProgram, StateBlock(values, true)), 1);
  const std::vector<uint8_t> loaded = plugin->GetChunk(ChunkKind::kProgram);
  EXPECT_EQ(loaded, headed->GetChunk(ChunkKind::kProgram));
  EXPECT_EQ(GetDouble(loaded, 1), 2.0);  // a band gain, -12..12 dB
  const int tune = plugin->FindParameter("Tune");
  if (tune >= 0) {
    EXPECT_EQ(GetDouble(loaded, tune), 20.0);
  }
}

// A length that is not positive or beyond 1 MiB, or no data: answer 0 and
// leave the state as it was.
TEST_P(Chunks, RefusedLoadsChangeNothing) {
  SetEveryParameter(*plugin);
  std::vector<uint8_t> before = plugin->GetChunk(ChunkKind::kProgram);
  std::vector<uint8_t> other(before.size(), 0);
  const VstIntPtr lengths[] = {-1, 0, std::numeric_limits<int32_t>::min(), (1 << 20) + 1,
                               std::numeric_limits<VstIntPtr>::max()};
  for (VstInt32 index : {0, 1}) {
    for (VstIntPtr length : lengths) {
      EXPECT_EQ(plugin->Dispatch(effSetChunk, index, length, other.data()), 0) << length;
      EXPECT_EQ(plugin->GetChunk(ChunkKind::kProgram), before) << length;
    }
    EXPECT_EQ(plugin->Dispatch(effSetChunk, index, static_cast<VstIntPtr>(other.size()), nullptr), 0);
    EXPECT_EQ(plugin->GetChunk(ChunkKind::kProgram), before);
  }
  EXPECT_EQ(plugin->Dispatch(effGetChunk, 1, 0, nullptr), 0);
}

// A NaN leaves its parameter alone, infinities go to the range's ends; a
// block cut short sets the first missing value to 0 clamped and answers 0,
// and so does a header cut short.
TEST_P(Chunks, NonFiniteValuesAndShortBlocks) {
  SetEveryParameter(*plugin);
  std::vector<uint8_t> chunk = plugin->GetChunk(ChunkKind::kProgram);
  const float gain = plugin->GetParameter(0);
  PutDouble(chunk, 0, std::numeric_limits<double>::quiet_NaN());
  PutDouble(chunk, 1, std::numeric_limits<double>::infinity());
  PutDouble(chunk, 2, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(plugin->SetChunk(ChunkKind::kProgram, chunk), 1);
  EXPECT_EQ(plugin->GetParameter(0), gain);
  EXPECT_EQ(plugin->GetParameter(1), 1.0f);
  EXPECT_EQ(plugin->GetParameter(2), 0.0f);

  const float third = plugin->GetParameter(3);
  chunk.resize(8 + 2 * 8);  // values for parameters 0 and 1 only
  EXPECT_EQ(plugin->SetChunk(ChunkKind::kProgram, chunk), 0);
  EXPECT_EQ(plugin->ParamDisplay(2), "0");  // 0 dB lies inside -12..12
  EXPECT_EQ(plugin->GetParameter(3), third);

  chunk.resize(6);
  EXPECT_EQ(plugin->SetChunk(ChunkKind::kProgram, chunk), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, Chunks, BothSides(), SideName);

}  // namespace
