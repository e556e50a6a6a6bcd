// The vsthost commands, run in-process against the probe plug-in.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "ProbePath.h"
#include "VsthostCli.h"
#include "WavFile.h"

namespace vsthost {
namespace {

// Holds the exit status and everything the command wrote to each stream.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Runs a command in-process, capturing its output and error streams as strings.
Result Vsthost(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunVsthost(args, out, err);
  return {status, out.str(), err.str()};
}

std::string Temp(const std::string& name) { return testing::TempDir() + "vsthost_cli_" + name; }

// A read failure is a non-fatal test failure. The returned audio is then empty.
WavAudio ReadBack(const std::string& path) {
  WavAudio audio;
  std::string error;
  EXPECT_TRUE(ReadWavFile(path, &audio, &error)) << error;
  return audio;
}

TEST(VsthostCli, RendersAToneThroughEveryCallback) {
  const std::string tone = Temp("tone.wav");
  ASSERT_EQ(Vsthost({"tone", tone, "--freq", "440", "--seconds", "0.1", "--channels", "2"}).status, 0);
  const WavAudio input = ReadBack(tone);
  // 0.1 s rendered at 4800 frames means the tone is generated at 48000 Hz.
  ASSERT_EQ(input.Frames(), 4800);
  // Gain is twice the normalized value; the key is a name, any case, or an index.
  const struct {
    const char* callback;
    const char* set;
  } cases[] = {{"float", "Gain=0.25"}, {"double", "gain=0.25"}, {"accumulate", "0=0.25"}};
  for (const auto& c : cases) {
    const std::string rendered = Temp(std::string("out-") + c.callback + ".wav");
    // Blocks of 100 frames divide the 4800 frames into exactly 48 blocks.
    const Result r = Vsthost({"render", ProbePath(), tone, rendered, "--set", c.set, "--callback",
                          c.callback, "--block", "100"});
    ASSERT_EQ(r.status, 0) << r.err;
    const WavAudio output = ReadBack(rendered);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.Frames(), input.Frames());
    for (int ch = 0; ch < 2; ++ch) {
      for (int i = 0; i < input.Frames(); ++i) {
        // Halving is exact in float, so every output sample must equal half the input sample
        // exactly.
        ASSERT_EQ(output.channels[ch][i], input.channels[ch][i] * 0.5f) << c.callback << " " << i;
      }
    }
    std::remove(rendered.c_str());
  }
  std::remove(tone.c_str());
}

TEST(VsthostCli, MonoFilesStayMonoAndPcmStaysPcm) {
  const std::string tone = Temp("mono.wav");
  const std::string rendered = Temp("mono-out.wav");
  // With no --channels option the tone is mono, which the next test relies on.
  ASSERT_EQ(Vsthost({"tone", tone, "--seconds", "0.01", "--format", "pcm16"}).status, 0);
  const Result r = Vsthost({"render", ProbePath(), tone, rendered});
  ASSERT_EQ(r.status, 0) << r.err;
  const WavAudio output = ReadBack(rendered);
  EXPECT_EQ(output.channels.size(), 1u);
  EXPECT_EQ(output.format, WavFormat::kPcm16);
  // The default parameter of 0.5 gives a gain of 1, so the PCM samples come back unchanged.
  EXPECT_EQ(output.channels, ReadBack(tone).channels);  // default gain 1
  std::remove(tone.c_str());
  std::remove(rendered.c_str());
}

TEST(VsthostCli, InfoShowsWhatTheHostToldThePlugIn) {
  const struct {
    std::vector<std::string> options;
    const char* seen;
  } cases[] = {
      {{"--host-product", "REAPER", "--host-version", "41201"}, "host=REAPER version=41201"},
      {{"--host-product", "", "--entry", "main"}, "host= version=0"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"info", ProbePath()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Vsthost(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.seen), std::string::npos) << r.out;
  }
  const Result r = Vsthost({"info", ProbePath(), "--set", "Gain=0.75"});
  EXPECT_NE(r.out.find("magic                  0x56737450 'VstP'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("exports                VSTPluginMain main"), std::string::npos);
  // --set Gain=0.75 is shown as the doubled value 1.500, after the parameter's label.
  EXPECT_NE(r.out.find("Gain                     x          1.500"), std::string::npos);
  // The asterisk marks the current program.
  EXPECT_NE(r.out.find("0* Unity"), std::string::npos);

  // --params N lists the first N parameters and says how many it left out.
  const Result shortList = Vsthost({"info", ProbePath(), "--params", "1"});
  ASSERT_EQ(shortList.status, 0) << shortList.err;
  EXPECT_NE(shortList.out.find("parameters (2)\n     0  Gain"), std::string::npos) << shortList.out;
  EXPECT_NE(shortList.out.find("  ... 1 more\nprograms"), std::string::npos) << shortList.out;
  // With a limit equal to the parameter count, no "more" line is printed.
  EXPECT_EQ(Vsthost({"info", ProbePath(), "--params", "2"}).out.find("more"), std::string::npos);
}

TEST(VsthostCli, ProgramsAndChunksRunInTheOrderGiven) {
  // Options run in the order given. The key of --rename ends at the first '=', so the name
  // "Bright=er" keeps its own '='.
  Result r = Vsthost({"programs", ProbePath(), "--rename", "1=Bright=er", "--program", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "programs (3, current 2)\n     0  Unity\n     1  Bright=er\n     2* Mute\n");
  r = Vsthost({"programs", ProbePath(), "--program", "2", "--rename", "0=First"});
  // Renaming program 0 leaves it current, because the probe renames the current program, so the
  // earlier --program 2 is undone.
  EXPECT_EQ(r.out, "programs (3, current 0)\n     0* First\n     1  Half\n     2  Mute\n");

  const std::string chunk = Temp("state.chunk");
  // The saved chunk holds Gain at 0.125, which is displayed as 0.250 after loading.
  r = Vsthost({"chunk", "save", ProbePath(), chunk, "--set", "Gain=0.125"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Vsthost({"chunk", "load", ProbePath(), chunk});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Gain                     x          0.250"), std::string::npos) << r.out;
  // A later option overrides what the chunk loaded.
  r = Vsthost({"info", ProbePath(), "--load-chunk", chunk, "--set", "Gain=1"});
  // --set Gain=1 overrides the value from the chunk and is displayed as 2.000.
  EXPECT_NE(r.out.find("Gain                     x          2.000"), std::string::npos) << r.out;
  std::remove(chunk.c_str());
}

TEST(VsthostCli, BenchComparesPlugInsInOneRun) {
  // Each plug-in path is followed by its own options. The rows for the two runs are numbered 1 and
  // 2.
  const Result r = Vsthost({"bench", ProbePath(), "--set", "Gain=0.1", ProbePath(), "--seconds",
                        "0.05", "--repeats", "3", "--block", "256"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("median of 3 runs"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  1 "), std::string::npos);
  EXPECT_NE(r.out.find("  2 "), std::string::npos);
  EXPECT_NE(r.out.find("   1.000  "), std::string::npos);
}

// Mistakes in usage or options exit with status 2. Failures at run time, such as a missing
// plug-in, chunk or input file, exit with 1, and the message names the file.
TEST(VsthostCli, ReportsMistakesWithTheirExitStatus) {
  const std::string missing = Temp("missing.wav");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{}, 2, "usage"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"info"}, 2, "usage"},
      {{"info", ProbePath(), "--bogus"}, 2, "unknown option --bogus"},
      {{"info", ProbePath(), "--set"}, 2, "needs a value"},
      {{"info", ProbePath(), "--set", "Nope=0.5"}, 2, "no single parameter"},
      {{"info", ProbePath(), "--set", "Gain=1.5"}, 2, "from 0 to 1"},
      {{"info", ProbePath(), "--set", "Gain"}, 2, "KEY=VALUE"},
      {{"info", ProbePath(), "--set", "2=0.5"}, 2, "parameter index"},
      {{"info", ProbePath(), "--program", "3"}, 2, "program"},
      {{"info", ProbePath(), "--entry", "start"}, 2, "--entry"},
      {{"info", ProbePath(), "--host-version", "4.1"}, 2, "--host-version"},
      {{"info", ProbePath(), "--params", "-1"}, 2, "--params"},
      {{"info", "no-such-plugin.so"}, 1, "no-such-plugin.so"},
      {{"info", ProbePath(), "--load-chunk", missing}, 1, missing.c_str()},
      {{"render", ProbePath(), missing, Temp("never.wav")}, 1, missing.c_str()},
      {{"render", ProbePath(), "a.wav"}, 2, "usage"},
      {{"bench", "--set", "Gain=1", ProbePath()}, 2, "must follow"},
      {{"tone", Temp("never.wav"), "--channels", "3"}, 2, "--channels"},
      {{"chunk", "keep", ProbePath(), Temp("never.chunk")}, 2, "usage"},
  };
  for (const auto& c : cases) {
    const Result r = Vsthost(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace vsthost
