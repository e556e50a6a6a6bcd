// The editor command's script: what each action reads as, and what is refused.
#include <gtest/gtest.h>

#include "CliArgs.h"
#include "EditorScript.h"

namespace vsthost {
namespace {

TEST(EditorScript, ReadsEveryAction) {
  // Spacing and separators vary on purpose: leading blanks, no blank after a semicolon, a blank
  // before one, and a trailing semicolon. All of them must still yield exactly 15 steps.
  const std::vector<EditorStep> steps = ParseEditorScript(
      " down 10 20; move 10 -5 ctrl shift;up 10 -5 ;dblclick 1 2; rdown 3 4; rup 3 4;"
      "wheel 5 6 -2 alt; key backspace 12; key a; type 1e999 nan;wait 100; set Gain 0.25;"
      " audio on; audio off; shot a.png;");
  ASSERT_EQ(steps.size(), 15u);
  // Expected values for the first seven steps, the pointer inputs, with modifiers matched whatever
  // order the script names them in.
  const struct {
    EditorStep::Kind kind;
    UserInput::Kind input;
    int x, y, steps;
    bool shift, ctrl, alt;
  } kInputs[] = {
      {EditorStep::kInput, UserInput::kLeftDown, 10, 20, 0, false, false, false},
      {EditorStep::kInput, UserInput::kMove, 10, -5, 0, true, true, false},
      {EditorStep::kInput, UserInput::kLeftUp, 10, -5, 0, false, false, false},
      {EditorStep::kInput, UserInput::kDoubleClick, 1, 2, 0, false, false, false},
      {EditorStep::kInput, UserInput::kRightDown, 3, 4, 0, false, false, false},
      {EditorStep::kInput, UserInput::kRightUp, 3, 4, 0, false, false, false},
      {EditorStep::kInput, UserInput::kWheel, 5, 6, -2, false, false, true},
  };
  for (size_t i = 0; i < std::size(kInputs); ++i) {
    const EditorStep& s = steps[i];
    EXPECT_EQ(s.kind, kInputs[i].kind) << i;
    EXPECT_EQ(s.input.kind, kInputs[i].input) << i;
    EXPECT_EQ(s.input.x, kInputs[i].x) << i;
    EXPECT_EQ(s.input.y, kInputs[i].y) << i;
    EXPECT_EQ(s.input.steps, kInputs[i].steps) << i;
    EXPECT_EQ(s.input.shift, kInputs[i].shift) << i;
    EXPECT_EQ(s.input.ctrl, kInputs[i].ctrl) << i;
    EXPECT_EQ(s.input.alt, kInputs[i].alt) << i;
  }
  // A step keeps its own text with the surrounding blanks trimmed and the modifiers left in the
  // order written.
  EXPECT_EQ(steps[1].text, "move 10 -5 ctrl shift");
  EXPECT_EQ(steps[7].input.kind, UserInput::kKey);
  EXPECT_EQ(steps[7].input.text, "backspace");
  // A trailing number on "key" is a repeat count, and without one the count is 1.
  EXPECT_EQ(steps[7].count, 12);
  EXPECT_EQ(steps[8].count, 1);
  EXPECT_EQ(steps[9].input.kind, UserInput::kText);
  // "type" keeps the rest of the step as text, even when it reads like a number that does not fit
  // a double.
  EXPECT_EQ(steps[9].input.text, "1e999 nan");
  EXPECT_EQ(steps[10].kind, EditorStep::kWait);
  EXPECT_EQ(steps[10].milliseconds, 100);
  EXPECT_EQ(steps[11].kind, EditorStep::kSet);
  EXPECT_EQ(steps[11].key, "Gain");
  EXPECT_EQ(steps[11].value, 0.25);
  EXPECT_TRUE(steps[12].on);
  EXPECT_FALSE(steps[13].on);
  EXPECT_EQ(steps[14].kind, EditorStep::kShot);
  EXPECT_EQ(steps[14].key, "a.png");
}

TEST(EditorScript, RefusesWhatItCannotRead) {
  // Each entry breaks one rule. Examples are a missing or non-numeric coordinate, an unknown
  // modifier, key name or verb, an uppercase key, a zero count, a negative wait, a missing or
  // refused value, no file name, bytes outside ASCII, or a coordinate of 40000.
  for (const char* bad : {"down 10", "down 10 x", "move 1 2 meta", "wheel 1 2", "key enter",
                          "key A", "key a 0", "wait -1", "set Gain 2", "set Gain", "audio maybe",
                          "shot", "type caf\xc3\xa9", "jump 1 2", "down 40000 1"}) {
    EXPECT_THROW(ParseEditorScript(bad), UsageError) << bad;
  }
  // A script of only blanks and semicolons is empty rather than refused.
  EXPECT_TRUE(ParseEditorScript(" ; ;").empty());
}

}  // namespace
}  // namespace vsthost
