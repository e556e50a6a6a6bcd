// User input through the window system's own events: the host traffic it
// causes, exactly and in order, and what the editor shows a few ticks later.
// Host changes and audio reach the screen without any traffic back.
#include <cmath>

#include "EditorHarness.h"

using vsthost::EditorSession;
using vsthost::ParamEdit;
using vsthost::Picture;

namespace {

constexpr ParamEdit Begin(int index) { return {ParamEdit::kBegin, index, 0.0f}; }
constexpr ParamEdit End(int index) { return {ParamEdit::kEnd, index, 0.0f}; }
constexpr ParamEdit Automate(int index, double value) {
  return {ParamEdit::kAutomate, index, static_cast<float>(value)};
}

std::string Describe(const std::vector<ParamEdit>& edits) {
  static const char* const kKinds[] = {"begin", "automate", "end"};
  std::string text;
  for (const ParamEdit& e : edits) {
    text += std::string(kKinds[e.kind]) + " " + std::to_string(e.index);
    if (e.kind == ParamEdit::kAutomate) text += " " + std::to_string(e.value);
    text += "; ";
  }
  return text;
}

// Kettleby's output knob (parameter 0, bounds 680, 320, 740, 380, a
// 60-pixel knob: 240 pixels of drag for its range), the first band's
// bandwidth slider (parameter 18, bounds 70, 20, 110, 40, travel 33) and its
// left meter (no parameter).
TEST(EditorInput, MouseMessagesMakeExactlyTheHostTraffic) {
  const struct {
    const char* script;
    std::vector<ParamEdit> edits;
  } kCases[] = {
      // A drag; the repeated position is dropped.
      {"down 710 350; move 710 320; move 710 320; move 710 290; up 710 290",
       {Begin(0), Automate(0, 0.625), Automate(0, 0.75), End(0)}},
      // Ten times finer with ctrl.
      {"down 710 350; move 710 290 ctrl; up 710 290", {Begin(0), Automate(0, 0.525), End(0)}},
      // Far beyond the end and released outside the editor: the capture ends the edit.
      {"down 710 350; move 710 -100; up 900 -100", {Begin(0), Automate(0, 1.0), End(0)}},
      // Wheel notches, given in screen coordinates; no begin or end around them.
      {"wheel 710 350 2; wheel 710 350 -1 shift", {Automate(0, 0.52), Automate(0, 0.519)}},
      // A slider jumps to the pointer before the edit begins.
      {"down 73 30; move 106 30; up 106 30",
       {Automate(18, 0.0), Begin(18), Automate(18, 1.0), End(18)}},
      // A double click: press and release, then the default again and a second end.
      {"down 710 350; up 710 350; dblclick 710 350; up 710 350",
       {Begin(0), End(0), Automate(0, 0.5), End(0)}},
      // A meter has no parameter.
      {"rdown 566 100; rup 566 100; down 566 100; move 566 50; up 566 50; wheel 566 100 1", {}},
  };
  for (const auto& c : kCases) {
    ShownEditor shown = ShowEditor(kKettleby);
    ASSERT_TRUE(shown.plugin);
    vsthost::VstInstance* plugin = shown.plugin.get();
    EditorSession& session = *shown.session;
    plugin->Host().ClearEdits();
    session.Play(c.script);
    session.Pump(20);
    EXPECT_EQ(Describe(plugin->Host().Edits()), Describe(c.edits)) << c.script;
  }
}

// The same value reached by a drag in one editor and set by the host in
// another shows the same picture, read-out text included, two ticks later
// (82 ms on Windows' timer; up to 100 ms on X, where the host's idle calls
// every 25 ms round each 41 ms tick up to 50);
// the host's change is not echoed back.
TEST(EditorInput, DragAndHostChangeShowTheSamePicture) {
  for (const EditorPlugin& p : {kKettleby, kHarmonard}) {
    auto dragged = LoadPlugin(p);
    auto set = LoadPlugin(p);
    ASSERT_TRUE(dragged && set);
    EditorSession a(*dragged), b(*set);
    a.Open();
    b.Open();
    a.Pump(60);
    const Picture before = a.Capture();
    dragged->Host().ClearEdits();
    set->Host().ClearEdits();
    a.Play("down 710 350; move 710 290; up 710 290; wait 150");
    b.Play("set 0 0.75; wait 150");
    EXPECT_TRUE(set->Host().Edits().empty()) << p;
    const Picture afterDrag = a.Capture(), afterSet = b.Capture();
    EXPECT_GT(CountDiffering(before, afterDrag, 680, 320, 740, 380), 0) << p;
    EXPECT_TRUE(afterDrag.pixels == afterSet.pixels) << p;
  }
}

// Meters light while audio plays and fall back in silence.
TEST(EditorInput, MetersFollowTheAudio) {
  for (const EditorPlugin& p : kEditorPlugins) {
    ShownEditor shown = ShowEditor(p);
    ASSERT_TRUE(shown.plugin);
    vsthost::VstInstance* plugin = shown.plugin.get();
    EditorSession& session = *shown.session;
    const Picture rest = session.Capture();
    session.Play("audio on; wait 400");
    const Picture playing = session.Capture();
    session.Play("audio off; wait 1500");
    const Picture silent = session.Capture();
    const bool tonarium = p.height == 478;
    const int left = tonarium ? 588 : 562, top = tonarium ? 200 : 35;
    const int lit = CountDiffering(rest, playing, left, top, left + 18, top + 260);
    EXPECT_GT(lit, 200) << p;
    EXPECT_LT(CountDiffering(rest, silent, left, top, left + 18, top + 260), lit) << p;
    EXPECT_TRUE(plugin->Host().Edits().empty()) << p;
  }
}

}  // namespace
