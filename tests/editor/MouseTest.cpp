// Mouse sequences routed through the editor core to the controls the layouts
// built, against the host traffic they must cause.
#include <climits>

#include "EditorFixture.h"
#include "Harmonard.h"
#include "Kettleby.h"
#include "MakerWebAddress.h"
#include "Tonarium.h"

namespace {

constexpr int kBand1Knob = 22;    // Kettleby: parameter 1, 60 x 60 at (60, 60)
constexpr int kBand1Slider = 4;   // Kettleby: parameter 18, 40 x 20 at (70, 20)
constexpr int kNoteKnobC1 = 113;  // Tonarium: parameter 1, 30 x 30 at (10, 20)
constexpr int kNoteSliderC1 = 4;  // Tonarium: parameter 109, 30 x 6 at (10, 14)

// Kettleby with band 1 at -12 dB from the host and its knob pressed at the centre.
struct PressedBand1Knob : EditorInstance<Kettleby> {
  PressedBand1Knob() {
    effect->setParameter(effect, 1, 0.0f);
    editor->RouteMouseDown(x, y, kLeft);
  }
  double Value() { return Control(kBand1Knob).Value(); }
  int x = 90;
  int y = 90;
};

TEST(KnobDrag, SixtyPixelKnobTravelsItsRangeIn240PixelsAndClampsWithoutAccumulating) {
  PressedBand1Knob k;
  k.DragBy(k.x, k.y, -240);
  EXPECT_NEAR(k.Value(), 1.0, 1e-12);
  EXPECT_LE(k.Value(), 1.0);
  k.DragBy(k.x, k.y, -60);  // beyond the end: clamped, nothing stored up
  EXPECT_EQ(k.Value(), 1.0);
  k.DragBy(k.x, k.y, 60);  // so coming back moves at once
  EXPECT_NEAR(k.Value(), 0.75, 1e-12);
  EXPECT_NEAR(k.plug->Param(1)->Normalized(), 0.75, 1e-12);
  k.editor->RouteMouseUp(-5000, INT_MAX, kNoKeys);  // released far outside: the capture ends the edit

  const std::vector<HostEdit>& edits = HostEdits();
  ASSERT_EQ(edits.size(), 2u + 240 + 60 + 60);
  EXPECT_EQ(edits.front(), Begin(1));
  EXPECT_EQ(edits[1], Automate(1, 1.0 / 240));
  EXPECT_EQ(edits.back(), End(1));
  EXPECT_EQ(k.editor->CapturedControl(), -1);
}

TEST(KnobDrag, CtrlGearsTenTimesFinerFromTheMoveItIsHeld) {
  PressedBand1Knob k;
  k.DragBy(k.x, k.y, -24);
  EXPECT_NEAR(k.Value(), 0.1, 1e-12);
  k.DragBy(k.x, k.y, -240, kLeftCtrl);
  EXPECT_NEAR(k.Value(), 0.2, 1e-12);
  k.editor->RouteMouseDrag(k.x, k.y, kLeft);       // a repeated position is dropped
  k.editor->RouteMouseDrag(k.x + 50, k.y, kLeft);  // sideways moves a vertical knob not
  EXPECT_NEAR(k.Value(), 0.2, 1e-12);
  EXPECT_EQ(HostEdits().size(), 1u + 24 + 240 + 1);  // the sideways move sent its unchanged value
}

TEST(KnobDrag, ThirtyPixelNoteKnobTravelsItsRangeIn120Pixels) {
  EditorInstance<Tonarium> t;
  t.effect->setParameter(t.effect, 1, 0.0f);
  int x = 25, y = 30;
  t.editor->RouteMouseDown(x, y, kLeft);
  EXPECT_EQ(t.editor->CapturedControl(), kNoteKnobC1);
  t.DragBy(x, y, -60);
  EXPECT_NEAR(t.Control(kNoteKnobC1).Value(), 0.5, 1e-12);
  t.DragBy(x, y, -600, kLeftCtrl);
  EXPECT_NEAR(t.Control(kNoteKnobC1).Value(), 1.0, 1e-12);
}

TEST(Slider, PressSnapsTheHandleCentreToThePointerBeforeTheBeginEdit) {
  struct Case {
    int dx;
    double value;
  } cases[] = {{3, 0.0}, {36, 1.0}, {0, 0.0}, {-100, 0.0}, {19, 16.0 / 33}, {500, 1.0}};
  EditorInstance<Kettleby> k;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    HostEdits().clear();
    // Presses left of the track go to the background: drag from inside.
    k.editor->RouteMouseDown(70 + 3, 30, kLeft);
    k.editor->RouteMouseDrag(70 + c.dx, 30, kLeft);
    k.editor->RouteMouseUp(70 + c.dx, 30, kLeft);
    EXPECT_DOUBLE_EQ(k.Control(kBand1Slider).Value(), c.value);
  }
  HostEdits().clear();
  k.editor->RouteMouseDown(70 + 36, 30, kLeft);
  k.editor->RouteMouseUp(70 + 36, 30, kLeft);
  EXPECT_EQ(HostEdits(), (std::vector<HostEdit>{Automate(18, 1.0), Begin(18), End(18)}));
}

TEST(Slider, NoteSliderTravels23Pixels) {
  EditorInstance<Tonarium> t;
  t.editor->RouteMouseDown(10 + 26, 16, kLeft);
  EXPECT_EQ(t.Control(kNoteSliderC1).Value(), 1.0);
  t.editor->RouteMouseDrag(10 + 3, 16, kLeft);
  EXPECT_EQ(t.Control(kNoteSliderC1).Value(), 0.0);
  t.editor->RouteMouseUp(10 + 3, 16, kLeft);
  EXPECT_EQ(HostEdits(), (std::vector<HostEdit>{Automate(109, 1.0), Begin(109), Automate(109, 0.0), End(109)}));
}

TEST(DoubleClick, RestoresTheAttachValueAndSendsItWithoutCapture) {
  EditorInstance<Kettleby> k;
  k.effect->setParameter(k.effect, 1, 0.25f);
  k.editor->RouteMouseDown(90, 90, kLeft);
  k.editor->RouteMouseUp(90, 90, kLeft);
  EXPECT_FALSE(k.editor->RouteDoubleClick(90, 90, kLeft));
  EXPECT_EQ(k.editor->CapturedControl(), -1);
  k.editor->RouteMouseUp(90, 90, kLeft);
  EXPECT_EQ(k.Control(kBand1Knob).Value(), 0.5);  // 0 dB, the value at attach
  EXPECT_EQ(k.plug->Param(1)->PlainValue(), 0.0);
  EXPECT_EQ(HostEdits(), (std::vector<HostEdit>{Begin(1), End(1), Automate(1, 0.5), End(1)}));

  // A meter never fed has no default: nothing happens.
  HostEdits().clear();
  k.editor->RouteDoubleClick(566, 100, kLeft);
  EXPECT_EQ(k.Control(2).Value(), 0.0);
  EXPECT_TRUE(HostEdits().empty());
}

TEST(Wheel, StepsTheValueWithoutBeginOrEndAndMovesUnboundControlsLocally) {
  EditorInstance<Kettleby> k;
  k.editor->RouteWheel(90, 90, kNoKeys, 2);
  EXPECT_DOUBLE_EQ(k.Control(kBand1Knob).Value(), 0.52);
  k.editor->RouteWheel(90, 90, kLeftCtrl, -1);
  EXPECT_DOUBLE_EQ(k.Control(kBand1Knob).Value(), 0.519);
  k.editor->RouteWheel(566, 100, kNoKeys, 3);  // a meter: no parameter, nothing sent
  EXPECT_DOUBLE_EQ(k.Control(2).Value(), 0.03);
  EXPECT_EQ(HostEdits(), (std::vector<HostEdit>{Automate(1, 0.52), Automate(1, 0.519)}));
}

TEST(Press, TopmostControlTakesItAndRightClickOpensTheEntryOnlyWhereAParameterIs) {
  EditorInstance<Tonarium> t;
  // Row 0's read-out overlaps its knob's lower edge: the read-out was added later.
  EXPECT_EQ(t.editor->FindControlAt(25, 48), 222);
  EXPECT_EQ(t.editor->FindControlAt(25, 46), kNoteKnobC1);
  // The A-sharp read-outs have no width: their knob is hit.
  EXPECT_EQ(t.editor->FindControlAt(492, 48), 123);
  EXPECT_EQ(t.editor->FindControlAt(5, 5), 0);
  EXPECT_EQ(t.editor->FindControlAt(-1, 5), -1);
  EXPECT_EQ(t.editor->FindControlAt(800, 5), -1);

  t.editor->RouteMouseDown(592, 300, kRight);  // a meter
  t.editor->RouteMouseUp(592, 300, kRight);
  EXPECT_FALSE(t.editor->entryOpen);
  t.editor->RouteMouseDown(25, 48, kRight);  // the C1 read-out
  t.editor->RouteMouseUp(25, 48, kRight);
  ASSERT_TRUE(t.editor->entryOpen);
  EXPECT_EQ(t.editor->entryText, "0");
  EXPECT_EQ(t.editor->entryRequest.rect, (IBounds{9, 43, 45, 59}));  // centred on (27, 51)
  EXPECT_EQ(HostEdits(), (std::vector<HostEdit>{Begin(1), End(1)}));
}

TEST(Press, LinkAreaOpensTheMakersPageWithAnyButtonAndTheLogoBelowItDoesNothing) {
  EditorInstance<Harmonard> h;
  h.editor->RouteMouseDown(640, 1, kLeft);
  h.editor->RouteMouseDown(749, 159, kRight);
  h.editor->RouteMouseDown(700, 160, kLeft);  // background
  EXPECT_EQ(h.editor->webPages, (std::vector<std::string>{kMakerWebAddress, kMakerWebAddress}));
  EXPECT_TRUE(h.editor->entryOpen == false);
  EXPECT_TRUE(HostEdits().empty());
}

TEST(Routing, CoordinatesAnywhereAreSafe) {
  EditorInstance<Kettleby> k;
  const int extremes[] = {INT_MIN, -1, 0, 399, 400, 800, INT_MAX};
  for (int x : extremes) {
    for (int y : extremes) {
      k.editor->RouteMouseDown(x, y, kLeft);
      k.editor->RouteMouseDrag(y, x, kLeftCtrl);
      k.editor->RouteMouseDrag(x, y, kLeft);
      k.editor->RouteWheel(x, y, kNoKeys, INT_MAX);
      k.editor->RouteKey(x, y, 3);
      k.editor->RouteDoubleClick(x, y, kLeft);
      k.editor->RouteMouseUp(x, y, kLeft);
    }
  }
  for (int i = 0; i < k.editor->ControlCount(); ++i) {
    const double v = k.Control(i).Value();
    EXPECT_TRUE(v >= 0.0 && v <= 1.0) << i << ": " << v;
  }
}

}  // namespace
