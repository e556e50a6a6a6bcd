// The in-editor text entry on X: a box over the control drawn by the layer,
// focused by a click, typed into with real key events, committed by Enter on
// the next tick, cancelled by a right-click in the editor or Escape.
#include <cmath>
#include <string>

#include "EditorHarness.h"
#include "PixMemBitmap.h"
#include "TextRasterizer_freetype.h"
#include "XTestDisplay.h"

using vsthost::EditorSession;
using vsthost::ParamEdit;
using vsthost::Picture;

namespace {

uint32_t Id(void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// Right-click on the control at (x, y), then click into the entry and
// replace its text.
std::string TypeInto(int x, int y, const std::string& text) {
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y);
  return "rdown" + at + "; rup" + at + "; wait 60; down" + at + "; up" + at +
         "; key end; key backspace 40; type " + text;
}

class EditorTextEntry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(display.Ok()) << "needs an X server in $DISPLAY"; }

  // The entry box: the one child window of the editor's window; 0 when none.
  uint32_t EntryWindow(EditorSession& session) {
    display.Sync();
    const std::vector<uint32_t> editor = display.Children(Id(session.Window().ParentHandle()));
    if (editor.size() != 1) return 0;
    const std::vector<uint32_t> entry = display.Children(editor[0]);
    return entry.size() == 1 ? entry[0] : 0;
  }

  XTestDisplay display;
};

TEST_F(EditorTextEntry, OpensOverTheControlShowingTheParameterText) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  EditorSession session(*plugin);
  session.Open();
  session.Play("set Tune 0.25; wait 60; rdown 570 350; rup 570 350; wait 60");
  const uint32_t entry = EntryWindow(session);
  ASSERT_TRUE(entry);
  // Centred on the tune knob (540, 320, 600, 380), 36 x 16.
  EXPECT_EQ(display.Geometry(entry), (std::vector<int>{570 - 18, 350 - 8, 36, 16}));
  // Black 14-pixel Arial on white, centred: "35.0" (Tune, 20..80 Hz).
  TextRasterizer font;
  ASSERT_TRUE(font.Open("Arial", 14, false, false));
  PixMemBitmap expected(36, 16);
  for (int y = 0; y < 16; ++y) std::fill_n(PixRow(expected, y), 36, 0xFFFFFFFFu);
  font.Draw(expected, "35.0", font.AlignedX("35.0", 0, 36, TextRasterizer::kCentre), 0, 0x000000);
  const std::vector<uint32_t> shown = display.Pixels(entry, 0, 0, 36, 16);
  ASSERT_EQ(shown.size(), 36u * 16u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 36; ++x)
      ASSERT_EQ(shown[y * 36 + x], PixRow(expected, y)[x] & 0xFFFFFF) << x << "," << y;
}

TEST_F(EditorTextEntry, ClickTakesTheKeyboardAndCommitGivesItBack) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  EditorSession session(*plugin);
  session.Open();
  session.Pump(60);
  const auto focus = [&] {
    display.Sync();
    auto reply = xcb_get_input_focus_reply(display.Connection(),
                                           xcb_get_input_focus(display.Connection()), nullptr);
    const uint32_t f = reply ? reply->focus : 0;
    std::free(reply);
    return f;
  };
  const uint32_t before = focus();
  session.Play("rdown 710 350; rup 710 350; wait 60");
  EXPECT_EQ(focus(), before) << "the entry waits for a click";
  session.Play("down 710 350; up 710 350");
  const uint32_t entry = EntryWindow(session);
  EXPECT_EQ(focus(), entry);
  session.Play("type 3; key return; wait 100");
  EXPECT_FALSE(EntryWindow(session));
  EXPECT_EQ(focus(), before);
}

TEST_F(EditorTextEntry, EnterCommitsTheTextOnTheNextTick) {
  const struct {
    int x, y, param;
    const char* typed;
    double normalized;  // what the parameter holds afterwards
    const char* display;
  } kCases[] = {
      {710, 350, 0, "100", 1.0, "12.0"},                 // beyond the output gain's range: clamped
      {710, 350, 0, "abc", 0.5, "0"},                    // not a number: 0 dB
      {710, 350, 0, "-6.5dB", (12 - 6.5) / 24, "-6.5"},  // the longest number at the start
      {90, 90, 1, "3.7", (12 + 3.7) / 24, "3"},  // a 1-dB-step band gain keeps 3.7 and reads 3
  };
  for (const auto& c : kCases) {
    auto plugin = LoadPlugin(kKettleby);
    ASSERT_TRUE(plugin);
    plugin->SetParameter(c.param, 0.75f);  // so that every commit is a change
    EditorSession session(*plugin);
    session.Open();
    session.Pump(60);
    plugin->Host().ClearEdits();
    session.Play(TypeInto(c.x, c.y, c.typed) + "; key return; wait 100");
    EXPECT_FALSE(EntryWindow(session)) << c.typed;
    EXPECT_FLOAT_EQ(plugin->GetParameter(c.param), static_cast<float>(c.normalized)) << c.typed;
    EXPECT_EQ(plugin->ParamDisplay(c.param), c.display) << c.typed;
    // The right-click's own begin and end, then the committed value.
    const std::vector<ParamEdit>& edits = plugin->Host().Edits();
    ASSERT_EQ(edits.size(), 3u) << c.typed;
    EXPECT_EQ(edits[2].kind, ParamEdit::kAutomate);
    EXPECT_EQ(edits[2].index, c.param);
  }
}

TEST_F(EditorTextEntry, NothingNonFiniteOrOverlongReachesTheParameter) {
  const std::string longNumber(45, '7');
  for (const std::string& typed :
       {std::string("nan"), std::string("inf"), std::string("-inf"), std::string("1e999"),
        std::string("-1e999"), std::string("0x1p9999"), longNumber}) {
    auto plugin = LoadPlugin(kKettleby);
    ASSERT_TRUE(plugin);
    EditorSession session(*plugin);
    session.Open();
    session.Pump(60);
    session.Play(TypeInto(710, 350, typed) + "; key return; wait 100");
    EXPECT_FALSE(EntryWindow(session)) << typed;
    const float value = plugin->GetParameter(0);
    EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << typed << ": " << value;
    for (const ParamEdit& e : plugin->Host().Edits()) EXPECT_TRUE(std::isfinite(e.value)) << typed;
  }
}

TEST_F(EditorTextEntry, RightClickCancelsAndTheEditorStopsPaintingWhileTyping) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  EditorSession session(*plugin);
  session.Open();
  session.Pump(60);
  const Picture rest = session.Capture();
  session.Play(TypeInto(710, 350, "5") + "; audio on; wait 300");
  // The entry has the keyboard: the meters are not repainted meanwhile.
  const Picture typing = session.Capture();
  for (int y = 35; y < 295; ++y) ASSERT_EQ(typing.At(566, y), rest.At(566, y)) << y;
  plugin->Host().ClearEdits();
  // One tick removes the entry, the next paints: up to 100 ms with idle calls every 25 ms.
  session.Play("rdown 400 300; rup 400 300; wait 150");
  EXPECT_FALSE(EntryWindow(session));
  EXPECT_EQ(plugin->GetParameter(0), 0.5f);
  EXPECT_TRUE(plugin->Host().Edits().empty());
  // Painting goes on, and the next right-click opens a new entry.
  const Picture after = session.Capture();
  int lit = 0;
  for (int y = 35; y < 295; ++y) lit += after.At(566, y) != rest.At(566, y);
  EXPECT_GT(lit, 20);
  session.Play("audio off; rdown 90 90; rup 90 90; wait 60");
  EXPECT_TRUE(EntryWindow(session));
}

TEST_F(EditorTextEntry, EscapeCancels) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  EditorSession session(*plugin);
  session.Open();
  session.Pump(60);
  plugin->Host().ClearEdits();
  session.Play(TypeInto(710, 350, "7") + "; key escape; wait 100");
  EXPECT_FALSE(EntryWindow(session));
  EXPECT_EQ(plugin->GetParameter(0), 0.5f);
  EXPECT_EQ(plugin->Host().Edits().size(), 2u);  // only the right-click's begin and end
}

}  // namespace
