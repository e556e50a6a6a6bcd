// The flag mechanics of the paint cycle as the window's timer drives them, the
// window's life, the text entry and bad input to the editor core.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <future>
#include <thread>
#include <limits>
#include <string>

#include "EditorFixture.h"
#include "Harmonard.h"
#include "StateBytes.h"
#include "Kettleby.h"
#include "Tonarium.h"

namespace {

constexpr IBounds kKettlebyWindow{0, 0, 800, 400};

std::vector<std::string> Texts(const HeadlessEditor& editor) {
  std::vector<std::string> texts;
  for (const HeadlessEditor::TextDraw& draw : editor.texts) texts.push_back(draw.text);
  return texts;
}

// Kettleby's ParamChanged marks the background (and knob 34): a drag paints
// the knob on the next tick and the whole window, read-outs included, on the
// tick after.
TEST(PaintCycle, KettlebyKnobDragPaintsTheKnobThenTheWholeWindow) {
  EditorInstance<Kettleby> k;
  k.editor->RouteMouseDown(90, 90, kLeft);
  k.editor->RouteMouseDrag(90, 78, kLeft);  // 12 pixels up: +0.05, i.e. +1.2 dB
  k.editor->RouteMouseUp(90, 78, kLeft);

  k.editor->TimerStep();
  EXPECT_EQ(k.editor->repaints, (std::vector<IBounds>{{60, 60, 120, 120}}));
  EXPECT_TRUE(k.editor->texts.empty());
  k.editor->TimerStep();
  EXPECT_EQ(k.editor->repaints.back(), kKettlebyWindow);
  ASSERT_EQ(k.editor->texts.size(), 18u);
  EXPECT_EQ(k.editor->texts[2].text, "1 dB");  // band 1's read-out, step 1 dB
  EXPECT_EQ(k.editor->texts[2].bounds, (IBounds{90, 122, 100, 130}));
  k.editor->TimerStep();
  EXPECT_EQ(k.editor->repaints.size(), 2u);  // nothing left to paint
}

// Harmonard marks nothing: a host change repaints exactly the bound control,
// twice (its change raised both flags), then stops.
TEST(PaintCycle, HarmonardHostChangeRepaintsOnlyTheBoundKnobTwice) {
  EditorInstance<Harmonard> h;
  h.effect->setParameter(h.effect, 16, 1.0f);  // band 16's knob, index 37 at (380, 320)
  for (int tick = 0; tick < 3; ++tick) h.editor->TimerStep();
  const IBounds knob{380, 320, 440, 380};
  EXPECT_EQ(h.editor->repaints, (std::vector<IBounds>{knob, knob}));
  EXPECT_EQ(h.editor->presented, (std::vector<IBounds>{knob, knob}));
}

TEST(PaintCycle, TwoDirtyControlsFarApartRepaintAsOneRectangle) {
  EditorInstance<Harmonard> h;
  h.effect->setParameter(h.effect, 1, 1.0f);   // knob at (60, 60)
  h.effect->setParameter(h.effect, 33, 1.0f);  // band 16's slider at (390, 280)
  h.editor->TimerStep();
  EXPECT_EQ(h.editor->repaints, (std::vector<IBounds>{{60, 60, 430, 300}}));
}

// A paint for some other rectangle (the system uncovering part of the window)
// must not cost a knob its pending repaint.
TEST(PaintCycle, ARectangleTheSystemAsksForKeepsTheRequestsOutsideIt) {
  EditorInstance<Harmonard> h;
  h.editor->RouteMouseDown(90, 90, kLeft);
  h.editor->RouteMouseDrag(90, 30, kLeft);  // band 1's knob to the top: dirty only
  h.editor->RouteMouseUp(90, 30, kLeft);
  h.editor->PaintBounds({700, 0, 800, 50});
  EXPECT_TRUE(h.Control(22).NeedsPaint());
  h.editor->TimerStep();
  EXPECT_EQ(h.editor->repaints, (std::vector<IBounds>{{60, 60, 120, 120}}));
  h.editor->TimerStep();
  EXPECT_EQ(h.editor->repaints.size(), 1u);
}

TEST(PaintCycle, MetersFedFromBlocksRepaintTheirBarsAndStayInRange) {
  EditorInstance<Tonarium> t;
  t.editor->SetControlValueFromPlug(2, 0.5);
  t.editor->SetControlValueFromPlug(3, 7.0);
  EXPECT_EQ(t.Control(3).Value(), 1.0);
  t.editor->TimerStep();
  EXPECT_EQ(t.editor->repaints, (std::vector<IBounds>{{588, 200, 606, 460}}));
  // The same value again: no repaint (after the pending one).
  t.editor->TimerStep();
  t.editor->SetControlValueFromPlug(2, 0.5);
  t.editor->TimerStep();
  EXPECT_EQ(t.editor->repaints.size(), 2u);
}

// A state load and a program switch hand every bound control its parameter's
// value (clamped, normalized) and mark the ones that moved for repainting.
template <class Plug>
void ExpectLoadsReachEveryControl() {
  EditorInstance<Plug> p;
  ASSERT_NE(p.editor, nullptr);
  auto expectControlsShowParams = [&](const char* after) {
    for (int i = 0; i < p.editor->ControlCount(); ++i) {
      const IPlugParam* param = p.plug->Param(p.Control(i).ParamIdx());
      if (!param) continue;
      EXPECT_EQ(p.Control(i).Value(), param->Normalized()) << after << ", control " << i;
    }
  };
  // Every value moves, some beyond the range.
  std::vector<double> values;
  for (int i = 0; i < p.plug->ParamCount(); ++i) {
    const IPlugParam* param = p.plug->Param(i);
    values.push_back(param->Minimum() + (param->Maximum() - param->Minimum()) * ((i * 7 + 3) % 13 - 1) / 10.0);
  }
  const std::vector<uint8_t> state = StateBlock(values, true);
  p.effect->dispatcher(p.effect, effSetProgram, 0, 2, nullptr, 0.0f);
  ASSERT_EQ(p.effect->dispatcher(p.effect, effSetChunk, 1, static_cast<VstIntPtr>(state.size()),
                                 const_cast<uint8_t*>(state.data()), 0.0f), 1);
  expectControlsShowParams("state load");
  p.editor->TimerStep();
  EXPECT_FALSE(p.editor->repaints.empty());

  // Program 3 starts from these values; a change there is undone by going back.
  p.effect->dispatcher(p.effect, effSetProgram, 0, 3, nullptr, 0.0f);
  p.effect->setParameter(p.effect, 1, p.effect->getParameter(p.effect, 1) > 0.5f ? 0.0f : 1.0f);
  p.effect->dispatcher(p.effect, effSetProgram, 0, 2, nullptr, 0.0f);
  EXPECT_EQ(p.plug->Param(1)->PlainValue(), std::clamp(values[1], p.plug->Param(1)->Minimum(),
                                                       p.plug->Param(1)->Maximum()));
  expectControlsShowParams("program switch");
}

TEST(PaintCycle, StateLoadsAndProgramSwitchesReachEveryControl) {
  ExpectLoadsReachEveryControl<Kettleby>();
  ExpectLoadsReachEveryControl<Tonarium>();
  ExpectLoadsReachEveryControl<Harmonard>();
}

TEST(Window, OpenPaintsEverythingAndClosingKeepsTheEditorWithItsValues) {
  EditorInstance<Kettleby> k;
  ERect* rect = nullptr;
  EXPECT_EQ(k.effect->flags & effFlagsHasEditor, effFlagsHasEditor);
  EXPECT_EQ(k.effect->dispatcher(k.effect, effEditGetRect, 0, 0, &rect, 0.0f), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ((std::vector<int>{rect->top, rect->left, rect->bottom, rect->right}),
            (std::vector<int>{0, 0, 400, 800}));
  EXPECT_EQ(k.effect->dispatcher(k.effect, effEditOpen, 0, 0, nullptr, 0.0f), 0);  // no parent
  int parent = 0;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(k.effect->dispatcher(k.effect, effEditOpen, 0, 0, &parent, 0.0f), 1);
    EXPECT_TRUE(k.editor->HasWindow());
    k.editor->TimerStep();
    EXPECT_EQ(k.editor->repaints.back(), kKettlebyWindow);
    EXPECT_EQ(k.effect->dispatcher(k.effect, effEditClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_FALSE(k.editor->HasWindow());
  }
  EXPECT_EQ(HeadlessEditor::Of(*k.plug), k.editor);
}

TEST(Window, EditorIdleReachesTheEditorWithoutWaitingForTheInstanceLock) {
  EditorInstance<Kettleby> k;
  std::promise<void> locked, done;
  std::thread holder([&] {
    IPlugLockGuard lock(k.plug->Lock());
    locked.set_value();
    done.get_future().wait();
  });
  locked.get_future().wait();
  auto idle = std::async(std::launch::async, [&] {
    return k.effect->dispatcher(k.effect, effEditIdle, 0, 0, nullptr, 0.0f);
  });
  const bool returned = idle.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  done.set_value();
  holder.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(k.editor->idleCalls, 1);
}

struct EntryCase {
  const char* typed;
  int param;
  double normalized;  // NaN: nothing may change
};

TEST(TextEntry, CommitSendsTheTypedNumberClampedAndIgnoresNaN) {
  const double kUnchanged = std::numeric_limits<double>::quiet_NaN();
  const EntryCase cases[] = {
      {"100", 0, 1.0}, {"abc", 0, 0.5}, {"  -6dB", 0, 0.25}, {"+3", 0, 0.625},
      {"nan", 0, kUnchanged}, {"", 17, 0.0}, {"1e400", 17, 1.0}, {"3.7", 1, 15.7 / 24}};
  EditorInstance<Kettleby> k;
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.typed);
    k.effect->setParameter(k.effect, 0, 0.75f);
    k.effect->setParameter(k.effect, 1, 0.75f);
    k.effect->setParameter(k.effect, 17, 0.75f);
    HostEdits().clear();
    const int readout = c.param == 0 ? 38 : c.param == 17 ? 39 : 40;
    const IControl& control = k.Control(readout);
    k.editor->RouteMouseDown(control.Bounds().left, control.Bounds().top, kRight);
    k.editor->RouteMouseUp(control.Bounds().left, control.Bounds().top, kRight);
    ASSERT_TRUE(k.editor->entryOpen);
    k.editor->entryText = c.typed;
    k.editor->SetTextEntryState(IGraphicsBase::kCommit);
    k.editor->TimerStep();
    EXPECT_FALSE(k.editor->entryOpen);
    EXPECT_FALSE(k.editor->HasTextEntry());
    const double now = k.plug->Param(c.param)->Normalized();
    if (std::isnan(c.normalized)) {
      EXPECT_EQ(now, 0.75);
      EXPECT_EQ(HostEdits().size(), 2u);  // the press's begin and end only
    } else {
      EXPECT_NEAR(now, c.normalized, 1e-12);
      EXPECT_EQ(HostEdits().back(), Automate(c.param, k.Control(readout).Value()));
    }
  }
  // The read-out shows a stored 3.7 dB truncated, as the host's display does.
  k.editor->texts.clear();
  k.editor->MarkAllDirty();
  k.editor->TimerStep();
  EXPECT_EQ(Texts(*k.editor)[2], "3 dB");
}

TEST(TextEntry, FocusHoldsPaintingRefreshFollowsTheParameterCancelCloses) {
  EditorInstance<Kettleby> k;
  k.editor->RouteMouseDown(710, 350, kRight);  // the output knob
  k.editor->RouteMouseUp(710, 350, kRight);
  ASSERT_TRUE(k.editor->entryOpen);
  EXPECT_EQ(k.editor->entryRequest.rect, (IBounds{692, 342, 728, 358}));

  k.editor->SetTextEntryState(IGraphicsBase::kFocused);
  k.effect->setParameter(k.effect, 0, 1.0f);
  k.editor->TimerStep();
  EXPECT_TRUE(k.editor->repaints.empty());  // the user is typing

  k.editor->SetTextEntryState(IGraphicsBase::kIdle);  // focus left the box
  k.editor->entryText = "typed";
  k.editor->TimerStep();  // paints, then asks for a refresh
  EXPECT_FALSE(k.editor->repaints.empty());
  EXPECT_EQ(k.editor->GetTextEntryState(), IGraphicsBase::kRefresh);
  k.editor->TimerStep();
  EXPECT_EQ(k.editor->entryText, "12.0");

  k.editor->SetTextEntryState(IGraphicsBase::kCancel);
  k.editor->TimerStep();
  EXPECT_FALSE(k.editor->entryOpen);
  EXPECT_EQ(k.plug->Param(0)->PlainValue(), 12.0);
  // A new right-click opens a new entry.
  k.editor->RouteMouseDown(710, 350, kRight);
  EXPECT_TRUE(k.editor->entryOpen);
}

TEST(BadInput, IndicesValuesAndRectanglesOutsideTheEditorAreIgnored) {
  EditorInstance<Kettleby> k;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int count = k.editor->ControlCount();
  for (int i : {INT_MIN, -1, count, INT_MAX}) {
    k.editor->SetControlValueFromPlug(i, 0.3);
    EXPECT_EQ(k.editor->Control(i), nullptr);
  }
  k.editor->SetControlValueFromPlug(2, nan);
  k.editor->SetParamFromPlug(1, nan, true);
  k.editor->SetParamFromPlug(1, nan, false);
  k.editor->SetParamFromPlug(-1, 3.0, false);
  k.editor->SetParamFromPlug(1000, 0.3, true);
  k.effect->setParameter(k.effect, 1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(k.Control(2).Value(), 0.0);
  EXPECT_EQ(k.Control(22).Value(), 0.5);
  EXPECT_EQ(k.editor->FindControlAt(0, 0), 0);
  for (int i = 0; i < count; ++i) EXPECT_FALSE(k.Control(i).NeedsPaint()) << i;

  const IBounds rects[] = {{-100, -100, -50, -50}, {0, 0, 100000, 100000}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           {5, 5, 5, 5}, {300, 300, 200, 200}, {}};
  for (const IBounds& r : rects) EXPECT_TRUE(k.editor->PaintBounds(r));
  for (const IBounds& p : k.editor->presented) {
    EXPECT_TRUE(p.left >= 0 && p.top >= 0 && p.right <= 800 && p.bottom <= 400 && p.W() > 0 && p.H() > 0);
  }
}

}  // namespace
