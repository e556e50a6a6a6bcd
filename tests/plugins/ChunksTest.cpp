// State chunks as a host moves them between instances of the built
// libraries: the byte layout, exact round trips across instances and entry
// points, and requests that must change nothing.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "PluginLibraries.h"
#include "StateBytes.h"

namespace {

using vsthost::ChunkKind;
using vsthost::EntryPoint;
using vsthost::VstInstance;


class Chunks : public ::testing::TestWithParam<PluginLibrary> {
 protected:
  void SetUp() override {
    plugin = OpenPlugin(GetParam());
    ASSERT_TRUE(plugin);
  }
  // A different normalized value for every parameter.
  void SetEveryParameter(VstInstance& p) {
    for (int i = 0; i < p.NumParams(); ++i) p.SetParameter(i, static_cast<float>((i * 37) % 101) / 100.0f);
  }
  static void PutDouble(std::vector<uint8_t>& chunk, int index, double v) {
    std::memcpy(chunk.data() + 8 + 8 * index, &v, sizeof v);
  }

  std::unique_ptr<VstInstance> plugin;
};

TEST_P(Chunks, ByteLayout) {
  plugin->SetParameter(0, 0.75f);  // Gain -12..12 dB: 6 dB
  for (ChunkKind kind : {ChunkKind::kProgram, ChunkKind::kBank}) {
    const std::vector<uint8_t> chunk = plugin->GetChunk(kind);
    ASSERT_EQ(chunk.size(), 8u + 8u * GetParam().params);
    EXPECT_EQ(std::vector<uint8_t>(chunk.begin(), chunk.begin() + 8), StateHeaderBytes());
    const uint8_t six[8] = {0, 0, 0, 0, 0, 0, 0x18, 0x40};  // 6.0, little-endian
    EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 8, chunk.begin() + 16), std::vector<uint8_t>(six, six + 8));
    EXPECT_EQ(std::vector<uint8_t>(chunk.end() - 8, chunk.end()),
              std::vector<uint8_t>(GetParam().lastDefault, GetParam().lastDefault + 8));
  }
}

// Saved through one export, loaded into a fresh instance made through the
// other: every value comes back to the bit.
TEST_P(Chunks, RoundTripRestoresEveryParameterExactly) {
  SetEveryParameter(*plugin);
  for (ChunkKind kind : {ChunkKind::kProgram, ChunkKind::kBank}) {
    const std::vector<uint8_t> saved = plugin->GetChunk(kind);
    std::unique_ptr<VstInstance> fresh = OpenPlugin(GetParam(), EntryPoint::Main);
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
// block cut short sets the first missing value to 0 clamped and answers 0.
TEST_P(Chunks, NonFiniteAndShortBlocks) {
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
}

INSTANTIATE_TEST_SUITE_P(Libraries, Chunks, ::testing::ValuesIn(PluginLibraries()), LibraryName);

}  // namespace
