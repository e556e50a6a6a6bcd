// The in-place text entry: an EDIT window over the control, typed into with
// the keyboard's own messages, committed by Enter on the next tick and
// cancelled by a right-click in the editor.
#include <windows.h>

#include <cmath>
#include <string>

#include "EditorHarness.h"

using vsthost::EditorSession;
using vsthost::ParamEdit;
using vsthost::Picture;

namespace {

HWND EntryWindow(EditorSession& session) {
  const HWND editor = GetWindow(static_cast<HWND>(session.Window().ParentHandle()), GW_CHILD);
  return editor ? GetWindow(editor, GW_CHILD) : nullptr;
}

std::string Text(HWND window) {
  char text[256] = {0};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Right-click on the control at (x, y), then click into the entry and
// replace its text.
std::string TypeInto(int x, int y, const std::string& text) {
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y);
  return "rdown" + at + "; rup" + at + "; wait 60; down" + at + "; up" + at +
         "; key end; key backspace 40; type " + text;
}

TEST(EditorTextEntry, OpensOverTheControlWithTheParameterText) {
  ShownEditor shown = ShowEditor(kKettleby, "set Tune 0.25; wait 100");
  ASSERT_TRUE(shown.plugin);
  EditorSession& session = *shown.session;
  const Picture before = session.Capture();
  session.Play("rdown 570 350; rup 570 350; wait 60");
  const HWND entry = EntryWindow(session);
  ASSERT_TRUE(entry);
  char name[32];
  GetClassNameA(entry, name, sizeof name);
  EXPECT_EQ(_stricmp(name, "EDIT"), 0) << name;
  EXPECT_EQ(Text(entry), "35.0");  // Tune, 20..80 Hz
  RECT r;
  GetWindowRect(entry, &r);
  POINT origin{0, 0};
  ClientToScreen(GetParent(entry), &origin);
  // Centred on the tune knob (540, 320, 600, 380), 36 x 16.
  EXPECT_EQ(r.left - origin.x, 570 - 18);
  EXPECT_EQ(r.top - origin.y, 350 - 8);
  EXPECT_EQ(r.right - r.left, 36);
  EXPECT_EQ(r.bottom - r.top, 16);
  // It shows on screen: the window system draws it over the editor.
  EXPECT_GT(CountDiffering(before, session.Capture(), 552, 342, 588, 358), 36 * 16 / 2);
}

TEST(EditorTextEntry, EnterCommitsTheTextOnTheNextTick) {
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
    EditorSession session(*plugin);
    session.Open();
    // From a value that every case changes.
    session.Play("set " + std::to_string(c.param) + " 0.75; wait 60");
    plugin->Host().ClearEdits();
    session.Play(TypeInto(c.x, c.y, c.typed) + "; key return");
    session.Pump(100);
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

TEST(EditorTextEntry, NothingNonFiniteOrOverlongReachesTheParameter) {
  const std::string longNumber(45, '7');
  for (const std::string& typed :
       {std::string("nan"), std::string("inf"), std::string("-inf"), std::string("1e999"),
        std::string("-1e999"), std::string("0x1p9999"), longNumber}) {
    ShownEditor shown = ShowEditor(kKettleby);
    ASSERT_TRUE(shown.plugin);
    vsthost::VstInstance* plugin = shown.plugin.get();
    EditorSession& session = *shown.session;
    session.Play(TypeInto(710, 350, typed) + "; key return; wait 100");
    EXPECT_FALSE(EntryWindow(session)) << typed;
    const float value = plugin->GetParameter(0);
    EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << typed << ": " << value;
    for (const ParamEdit& e : plugin->Host().Edits()) {
      EXPECT_TRUE(std::isfinite(e.value)) << typed;
    }
  }
}

TEST(EditorTextEntry, RightClickCancelsAndTheEditorStopsPaintingWhileTyping) {
  ShownEditor shown = ShowEditor(kKettleby);
  ASSERT_TRUE(shown.plugin);
  vsthost::VstInstance* plugin = shown.plugin.get();
  EditorSession& session = *shown.session;
  const Picture rest = session.Capture();
  session.Play(TypeInto(710, 350, "5") + "; audio on; wait 300");
  // The entry has the keyboard: the meters are not repainted meanwhile.
  EXPECT_EQ(CountDiffering(rest, session.Capture(), 562, 35, 580, 295), 0);
  plugin->Host().ClearEdits();
  session.Play("rdown 400 300; rup 400 300; wait 100");
  EXPECT_FALSE(EntryWindow(session));
  EXPECT_EQ(plugin->GetParameter(0), 0.5f);
  EXPECT_TRUE(plugin->Host().Edits().empty());
  // Painting goes on, and the next right-click opens a new entry.
  EXPECT_GT(CountDiffering(rest, session.Capture(), 562, 35, 580, 295), 200);
  session.Play("audio off; rdown 90 90; rup 90 90; wait 60");
  ASSERT_TRUE(EntryWindow(session));
  EXPECT_EQ(Text(EntryWindow(session)), "0");
}

}  // namespace
