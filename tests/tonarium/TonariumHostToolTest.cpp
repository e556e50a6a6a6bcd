// The host tool's listing of Tonarium's built library: every parameter, named
// by its rule, with its label and the text of the value it was set to.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TonariumNames.h"
#include "VsthostCli.h"

// Runs the tool with two settings. "A4 Gain" is band 45 (C1 is band 0, and A4 is 3 octaves up plus
// 9 semitones), and its normalized 0.75 maps -12..12 dB to +6 dB. "G#4 Q" is band 44, and its 0
// maps to the 0.1 octave minimum.
TEST(TonariumHostTool, InfoListsEveryParameterWithItsNameLabelAndDisplayText) {
  std::ostringstream out, err;
  int status = vsthost::RunVsthost(
      {"info", FERN_TONARIUM_LIBRARY, "--set", "A4 Gain=0.75", "--set", "G#4 Q=0"}, out, err);
  ASSERT_EQ(status, 0) << err.str();

  std::istringstream lines(out.str());
  std::string line;
  // Skips the tool's earlier output up to the parameter header. If the header never appears, the
  // loop stops at the end of the text and the next assertion fails.
  while (std::getline(lines, line) && line != "parameters (217)") {
  }
  ASSERT_EQ(line, "parameters (217)") << out.str();
  for (int idx = 0; idx < 217; ++idx) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream fields(line);
    int shownIdx = -1;
    std::string note, kind, label, display;
    fields >> shownIdx;
    EXPECT_EQ(shownIdx, idx) << line;
    if (idx == 0) {
      fields >> kind >> label >> display;
      EXPECT_EQ(kind + " " + label + " " + display, "Gain dB 0") << line;
      continue;
    }
    // Indices 1..108 are the gains of bands 0..107, and 109..216 are their bandwidths in the same
    // band order.
    const bool gain = idx <= 108;
    const int band = gain ? idx - 1 : idx - 109;
    fields >> note >> kind >> label >> display;
    EXPECT_EQ(note + " " + kind, ExpectedBandParamName(band, gain)) << line;
    EXPECT_EQ(label, gain ? "dB" : "Octave") << line;
    std::string expectedDisplay = gain ? (band == 45 ? "6" : "0") : (band == 44 ? "0.1" : "1.0");
    EXPECT_EQ(display, expectedDisplay) << line;
  }
}
