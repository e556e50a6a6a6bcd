/*
 * Drives a Kettleby instance through its AEffect dispatcher to check program names and selection,
 * the state chunk layout, loading of full, short and headerless value blocks, refusal of bad chunk
 * requests and the handling of non-finite values. The fixture opens the instance with no host
 * callback in SetUp and closes it with effClose in TearDown. Helpers wrap name queries, saving and
 * loading chunks, and reading a parameter's plain value. StateHeaderBytes and StateBlock build the
 * chunk bytes that tests feed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Kettleby.h"
#include "StateBytes.h"
#include "TestHost.h"

namespace {

class Presets : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new Kettleby(nullptr);
    effect = plug->Effect();
    Dispatch(effect, effOpen);
  }
  void TearDown() override { Dispatch(effect, effClose); }

  // The buffer starts empty, so a query that writes nothing reads back as "".
  std::string Name(int index) {
    char text[512] = "";
    Dispatch(effect, effGetProgramNameIndexed, index, 0, text);
    return text;
  }
  // Index 0 asks for the bank and 1 for one program. The dispatcher sets data and returns the
  // size, and the bytes are copied out into a vector.
  std::vector<uint8_t> Chunk(bool bank) {
    void* data = nullptr;
    VstIntPtr size = Dispatch(effect, effGetChunk, bank ? 0 : 1, 0, &data);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
  }
  // Takes the bytes by value, so a temporary built by StateBlock lives through the call. It
  // returns the dispatcher's answer.
  VstIntPtr Load(std::vector<uint8_t> bytes, bool bank = false) {
    return Dispatch(effect, effSetChunk, bank ? 0 : 1, static_cast<VstIntPtr>(bytes.size()), bytes.data());
  }
  double Value(int index) { return plug->Param(index)->PlainValue(); }

  Kettleby* plug = nullptr;
  AEffect* effect = nullptr;
};

}  // namespace

TEST_F(Presets, NamingAndSelection) {
  // The six programs are named "- 1 -" to "- 6 -". Index 6 is past the end: the buffer stays empty
  // and the answer is 0.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Name(i), "- " + std::to_string(i + 1) + " -");
  EXPECT_EQ(Name(6), "");
  EXPECT_EQ(Dispatch(effect, effGetProgramNameIndexed, 6, 0, std::vector<char>(8).data()), 0);
  EXPECT_EQ(Dispatch(effect, effGetProgram), 0);

  // 0.75 is 6 dB on gain. After this edit in program 0, selecting program 3 keeps the 6 dB and
  // gives that program the name "user preset 1".
  effect->setParameter(effect, 0, 0.75f);
  Dispatch(effect, effSetProgram, 0, 3);
  EXPECT_EQ(Dispatch(effect, effGetProgram), 3);
  EXPECT_EQ(Name(3), "user preset 1");
  EXPECT_DOUBLE_EQ(Value(0), 6.0);

  Dispatch(effect, effSetProgram, 0, 4);  // preset 3 keeps 6 dB on leaving
  EXPECT_EQ(Name(4), "user preset 2");
  effect->setParameter(effect, 0, 0.25f);
  Dispatch(effect, effSetProgram, 0, 3);  // preset 4 keeps -6 dB on leaving
  // Going back to a program restores the values it held when it was left: 6 dB in program 3 and -6
  // dB in program 4.
  EXPECT_DOUBLE_EQ(Value(0), 6.0);
  Dispatch(effect, effSetProgram, 0, 4);
  EXPECT_DOUBLE_EQ(Value(0), -6.0);

  // Renames the current program 4, then selects program 5, which now carries the "user preset 2"
  // name.
  Dispatch(effect, effSetProgramName, 0, 0, const_cast<char*>("Snare"));
  Dispatch(effect, effSetProgram, 0, 5);
  EXPECT_EQ(Name(5), "user preset 2");  // only one name still holds the words
  // Program 99 is out of range and leaves program 5 selected.
  Dispatch(effect, effSetProgram, 0, 99);
  EXPECT_EQ(Dispatch(effect, effGetProgram), 5);
}

// A 1000-character name comes back cut to 255 characters.
TEST_F(Presets, LongProgramNamesAreCut) {
  std::string name(1000, 'x');
  Dispatch(effect, effSetProgramName, 0, 0, name.data());
  char text[2048];
  Dispatch(effect, effGetProgramName, 0, 0, text);
  EXPECT_EQ(std::strlen(text), 255u);
}

// Parameters 17 and 5 are moved so the saved values are not all defaults. The chunk is an 8-byte
// header plus 35 doubles of 8 bytes, 288 in all. Parameter 17 sits at offset 8 + 17 × 8 = 144, and
// the bank and program chunks match.
TEST_F(Presets, ChunkLayoutAndRoundTrip) {
  effect->setParameter(effect, 17, 0.123f);
  effect->setParameter(effect, 5, 0.9f);
  std::vector<uint8_t> chunk = Chunk(false);
  ASSERT_EQ(chunk.size(), 288u);
  // Stored sessions begin with these bytes.
  EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 8), std::string("tffp\0\0\1\0", 8));
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin(), chunk.begin() + 8), StateHeaderBytes());
  double tune;
  std::memcpy(&tune, chunk.data() + 8 + 17 * 8, 8);
  EXPECT_EQ(tune, Value(17));
  EXPECT_EQ(Chunk(true), chunk);

  // A second instance, never opened, accepts the chunk with answer 1 and ends with all 35 values
  // equal to the source's.
  Kettleby* fresh = new Kettleby(nullptr);
  AEffect* other = fresh->Effect();
  EXPECT_EQ(Dispatch(other, effSetChunk, 1, static_cast<VstIntPtr>(chunk.size()), chunk.data()), 1);
  for (int i = 0; i < 35; ++i) EXPECT_EQ(fresh->Param(i)->PlainValue(), Value(i)) << i;
  Dispatch(other, effClose);
}

// A block of 35 doubles without a header is accepted. Each value is clamped into its own
// parameter's range, and 2.0 fits parameter 3 as it is.
TEST_F(Presets, BareAndShortBlocks) {
  std::vector<double> values(35, 2.0);
  EXPECT_EQ(Load(StateBlock(values, false)), 1);
  EXPECT_EQ(Value(17), 20.0);  // clamped into 20..80
  EXPECT_EQ(Value(3), 2.0);

  // A header followed by a single value loads -3 into parameter 0 but answers 0 because the block
  // ends early. Parameter 2 still holds 2.0 from the previous load.
  EXPECT_EQ(Load(StateBlock({-3.0}, true)), 0);
  EXPECT_EQ(Value(0), -3.0);
  EXPECT_EQ(Value(1), 0.0);
  EXPECT_EQ(Value(2), 2.0);
  // A header cut to 6 bytes is refused with 0.
  std::vector<uint8_t> cut = StateHeaderBytes();
  cut.resize(6);
  EXPECT_EQ(Load(cut), 0);
}

// Each case is refused with 0: sizes -1 and 0, one past kMaxStateChunkBytes, the largest
// VstIntPtr, and a null pointer with a valid size. The saved chunk afterwards equals the one from
// before. effGetChunk with no place to put the pointer also answers 0.
TEST_F(Presets, HostileChunksChangeNothing) {
  effect->setParameter(effect, 0, 0.75f);
  std::vector<uint8_t> good = Chunk(false);
  struct Case { VstIntPtr size; bool null; } cases[] = {
      {-1, false}, {0, false}, {IPlugVST::kMaxStateChunkBytes + 1, false},
      {std::numeric_limits<VstIntPtr>::max(), false}, {288, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Dispatch(effect, effSetChunk, 1, c.size, c.null ? nullptr : good.data()), 0);
    EXPECT_EQ(Chunk(false), good);
  }
  EXPECT_EQ(Dispatch(effect, effGetChunk, 1, 0, nullptr), 0);
}

// The NaN is skipped, so parameter 0 keeps its 6 dB. The infinities are clamped to 12 and -12.
TEST_F(Presets, NonFiniteValuesInABlock) {
  double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values(35, 0.0);
  values[0] = std::nan("");
  values[1] = inf;
  values[2] = -inf;
  effect->setParameter(effect, 0, 0.75f);
  EXPECT_EQ(Load(StateBlock(values, true)), 1);
  EXPECT_DOUBLE_EQ(Value(0), 6.0);
  EXPECT_EQ(Value(1), 12.0);
  EXPECT_EQ(Value(2), -12.0);
}
