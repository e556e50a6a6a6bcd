// The three layouts as built by the constructors: the facts the plug-ins rely
// on, and the pixels the whole editor paints, against the images themselves.
#include <memory>
#include <typeinfo>

#include "EditorFixture.h"
#include "Harmonard.h"
#include "IBitmapControls.h"
#include "ITextControls.h"
#include "Kettleby.h"
#include "MakerWebAddress.h"
#include "PixBlit.h"
#include "PixMemBitmap.h"
#include "PixSysBitmap.h"
#include "Tonarium.h"

namespace {

// Index ranges of one control class, in creation order.
struct ClassRun {
  // first and last are both inclusive.
  int first;
  int last;
  const std::type_info& type;
};

template <class Plug>
void ExpectClassRuns(EditorInstance<Plug>& p, const std::vector<ClassRun>& runs, int count) {
  // ASSERT failures here return only from this helper, and the calling test goes on.
  ASSERT_EQ(p.editor->ControlCount(), count);
  int next = 0;
  for (const ClassRun& run : runs) {
    // Runs must be listed in order, starting at 0, each beginning right after the previous one
    // ends.
    ASSERT_EQ(run.first, next);
    for (int i = run.first; i <= run.last; ++i) EXPECT_EQ(typeid(p.Control(i)), run.type) << i;
    next = run.last + 1;
  }
  // The last run must end at count − 1, so together the runs cover every control.
  EXPECT_EQ(next, count);
}

template <class Plug>
void ExpectCommonFacts(EditorInstance<Plug>& p, int width, int height) {
  EXPECT_EQ(p.editor->Width(), width);
  EXPECT_EQ(p.editor->Height(), height);
  EXPECT_EQ(p.editor->FramesPerSecond(), 24);
  // 1000 ms / 24 frames is 41.67 ms, truncated to 41.
  EXPECT_EQ(p.editor->TimerPeriodMs(), 41);
  EXPECT_EQ(p.Control(0).Bounds(), (IBounds{0, 0, width, height}));
  EXPECT_EQ(p.Control(0).Blend().kind, IBlend::kCopy);
  const auto& link = dynamic_cast<const ILinkControl&>(p.Control(1));
  EXPECT_STREQ(link.Address(), kMakerWebAddress);
  EXPECT_EQ(link.Bounds(), (IBounds{640, 1, 750, 160}));
  EXPECT_EQ(p.plug->Path().Meter().control[0], 2);
  EXPECT_EQ(p.plug->Path().Meter().control[1], 3);
  const IBitmapRef meter = p.editor->LoadBitmapStrip(121, "img/meterfull.png", 51);
  for (int i : {2, 3}) {
    EXPECT_EQ(dynamic_cast<const IBitmapControl&>(p.Control(i)).Bitmap().bitmap, meter.bitmap);
    // 260 is one frame of the 13260-high meter strip cut into 51 frames.
    EXPECT_EQ(p.Control(i).Bounds().H(), 260);
    EXPECT_EQ(p.Control(i).ParamIdx(), -1);
  }
  // Every bound control took its parameter's value, and with it its default.
  for (int i = 0; i < p.editor->ControlCount(); ++i) {
    const int param = p.Control(i).ParamIdx();
    if (param < 0) continue;
    // A control without a parameter has index −1 and is skipped.
    EXPECT_EQ(p.Control(i).DefaultValue(), p.plug->Param(param)->Normalized()) << i;
  }
}

template <class Plug>
const IBitmapRef& KnobBitmap(EditorInstance<Plug>& p, int i) {
  // dynamic_cast to a reference throws std::bad_cast when the control is not a knob, and the test
  // framework reports that as a failure.
  return dynamic_cast<const IKnobMultiControl&>(p.Control(i)).Bitmap();
}

TEST(Layout, KettlebyAndHarmonardShareTheBandLayout) {
  EditorInstance<Kettleby> k;
  EditorInstance<Harmonard> h;
  // 1 background, 1 link, 2 meters, 16 sliders, 18 knobs and 18 read-outs make 56 controls.
  const std::vector<ClassRun> runs = {{0, 0, typeid(IBitmapControl)},       {1, 1, typeid(ILinkControl)},
                                 {2, 3, typeid(IBitmapControl)},       {4, 19, typeid(IHandleSliderControl)},
                                 {20, 37, typeid(IKnobMultiControl)},  {38, 55, typeid(IValueLabelControl)}};
  ExpectClassRuns(k, runs, 56);
  // Harmonard has every run except the read-outs, which leaves 38 controls.
  ExpectClassRuns(h, {runs.begin(), runs.end() - 1}, 38);
  ExpectCommonFacts(k, 800, 400);
  ExpectCommonFacts(h, 800, 400);
  for (int i = 4; i < 38; ++i) {
    EXPECT_EQ(k.Control(i).Bounds(), h.Control(i).Bounds()) << i;
    EXPECT_EQ(k.Control(i).ParamIdx(), h.Control(i).ParamIdx()) << i;
  }
  // Control 34, which Kettleby's ParamChanged repaints, is band 13's knob.
  EXPECT_EQ(k.Control(34).ParamIdx(), 13);
  EXPECT_EQ(k.Control(34).Bounds(), (IBounds{140, 320, 200, 380}));
  // Sliders: parameters 18..33 in band order; knobs: output, tune, bands.
  EXPECT_EQ(k.Control(4).Bounds(), (IBounds{70, 20, 110, 40}));
  EXPECT_EQ(k.Control(19).ParamIdx(), 33);
  // Knob 20 carries parameter 0 and knob 21 parameter 17. Knobs 22 to 37 follow the bands.
  EXPECT_EQ(k.Control(20).ParamIdx(), 0);
  EXPECT_EQ(k.Control(21).ParamIdx(), 17);
  EXPECT_EQ(k.Control(21).Bounds(), (IBounds{540, 320, 600, 380}));
  struct Strip { int control; int id; const char* file; } strips[] = {
      {20, 102, "img/redknob121.png"}, {21, 120, "img/freqknob121.png"}, {22, 103, "img/toprow121.png"},
      {26, 103, "img/toprow121.png"},  {27, 108, "img/middlerow121.png"}, {32, 108, "img/middlerow121.png"},
      {33, 114, "img/bottomrow121.png"}, {37, 114, "img/bottomrow121.png"}};
  for (const Strip& s : strips) {
    // Loading the same id and file again returns the cached bitmap rather than a new one.
    EXPECT_EQ(KnobBitmap(k, s.control).bitmap, k.editor->LoadBitmapStrip(s.id, s.file, 121).bitmap) << s.control;
  }
  // Read-outs: gain, tune, then bands; white, left edge at the knob's centre.
  struct Readout { int control; int param; IBounds bounds; } readouts[] = {
      {38, 0, {705, 380, 720, 390}}, {39, 17, {547, 380, 600, 390}}, {40, 1, {90, 122, 100, 130}},
      {45, 6, {50, 252, 60, 270}},   {52, 13, {170, 382, 180, 390}}, {55, 16, {410, 382, 420, 390}}};
  for (const Readout& r : readouts) {
    EXPECT_EQ(k.Control(r.control).ParamIdx(), r.param) << r.control;
    EXPECT_EQ(k.Control(r.control).Bounds(), r.bounds) << r.control;
    EXPECT_EQ(dynamic_cast<const IValueLabelControl&>(k.Control(r.control)).Style().colour, IColour::kWhite);
  }
}

TEST(Layout, TonariumGrid) {
  EditorInstance<Tonarium> t;
  // Tonarium has 108 sliders (indices 4 to 111), 109 knobs (112 to 220) and 109 read-outs (221 to
  // 329), 330 controls in all.
  ExpectClassRuns(t,
                  {{0, 0, typeid(IBitmapControl)}, {1, 1, typeid(ILinkControl)}, {2, 3, typeid(IBitmapControl)},
                   {4, 111, typeid(IHandleSliderControl)}, {112, 220, typeid(IKnobMultiControl)},
                   {221, 329, typeid(IValueLabelControl)}},
                  330);
  ExpectCommonFacts(t, 800, 478);
  EXPECT_EQ(t.Control(2).Bounds(), (IBounds{588, 200, 596, 460}));
  EXPECT_EQ(t.Control(112).Bounds(), (IBounds{668, 400, 728, 460}));
  EXPECT_EQ(t.Control(221).Bounds(), (IBounds{690, 460, 700, 470}));
  // Band b's knob is control 113 + b and its read-out 222 + b. Controls 112 and 221 belong to
  // parameter 0.
  struct Cell { int band; IBounds slider, knob, readout; int strip; } cells[] = {
      {0, {10, 14, 40, 20}, {10, 20, 40, 50}, {22, 47, 32, 56}, 103},
      {10, {480, 14, 510, 20}, {480, 20, 510, 50}, {492, 47, 492, 56}, 113},
      {107, {527, 414, 557, 420}, {527, 420, 557, 450}, {539, 447, 549, 456}, 114}};
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.band);
    EXPECT_EQ(t.Control(4 + c.band).Bounds(), c.slider);
    // Slider parameters start at 109, so band 107's slider carries parameter 216.
    EXPECT_EQ(t.Control(4 + c.band).ParamIdx(), 109 + c.band);
    EXPECT_EQ(t.Control(113 + c.band).Bounds(), c.knob);
    EXPECT_EQ(t.Control(113 + c.band).ParamIdx(), 1 + c.band);
    // The path given here is not the strip's real file. The expectation holds only if the cache
    // finds entries by id.
    EXPECT_EQ(KnobBitmap(t, 113 + c.band).bitmap, t.editor->LoadBitmapStrip(c.strip, "img/x.png", 121).bitmap);
    EXPECT_EQ(t.Control(222 + c.band).Bounds(), c.readout);
    EXPECT_EQ(dynamic_cast<const IValueLabelControl&>(t.Control(222 + c.band)).Style().colour, IColour::kBlack);
  }
  // Nine rows of 12 bands, with A-sharp at position 10 in each row, so row 2's A-sharp is control
  // 256.
  for (int row = 0; row < 9; ++row) {  // every A-sharp read-out has no width
    const IBounds& r = t.Control(222 + 12 * row + 10).Bounds();
    EXPECT_EQ(r.left, 492);
    EXPECT_EQ(r.right, 492);
  }
}

// What the surface must show: the background, then every bitmap control's
// frame for its parameter's value (meters unlit), composited in index order
// with the library's blits straight from the strips.
template <class Plug>
void ExpectSurfaceShowsTheLayout(EditorInstance<Plug>& p) {
  const int w = p.editor->Width(), h = p.editor->Height();
  PixMemBitmap expected(w, h);
  const auto& background = dynamic_cast<const IBitmapControl&>(p.Control(0)).Bitmap();
  // The background is copied as is. Every later control is composited over it with its source
  // alpha.
  PixBlitArea(&expected, background.bitmap, 0, 0, 0, 0, w, h, 1.0f, PixModeCopy);
  const int sourceAlpha = PixModeCopy | PixFlagSourceAlpha;
  for (int i = 1; i < p.editor->ControlCount(); ++i) {
    const IControl& c = p.Control(i);
    // Controls with no parameter, the meters and the link, use value 0.
    const double v = c.ParamIdx() >= 0 ? p.plug->Param(c.ParamIdx())->Normalized() : 0.0;
    if (auto* knob = dynamic_cast<const IKnobMultiControl*>(&c)) {
      const IBitmapRef& s = knob->Bitmap();
      // The value is rounded to the nearest of 121 frames: v = 0.25 gives 30.5, which truncates to
      // frame 30.
      const int frame = static_cast<int>(120 * v + 0.5);
      PixBlitArea(&expected, s.bitmap, c.Bounds().left, c.Bounds().top, 0, frame * s.FrameHeight(), s.width,
                  s.FrameHeight(), 1.0f, sourceAlpha);
    } else if (auto* slider = dynamic_cast<const IHandleSliderControl*>(&c)) {
      // The handle is 7 pixels wide. A 40-pixel slider has 33 pixels of travel, so v = 0.5 puts
      // the handle 16 pixels in.
      const int travel = c.Bounds().W() - 7;
      PixBlitArea(&expected, p.editor->LoadBitmapStrip(122, "img/qfader.png", 1).bitmap,
                  c.Bounds().left + static_cast<int>(travel * v), c.Bounds().top, 0, 0, 7, c.Bounds().H(), 1.0f,
                  sourceAlpha);
      EXPECT_EQ(slider->HandleBounds().left, c.Bounds().left + static_cast<int>(travel * v));
    } else if (auto* meter = dynamic_cast<const IBitmapControl*>(&c)) {
      // Meters show frame 0, the unlit top 8 × 260 of their strip.
      PixBlitArea(&expected, meter->Bitmap().bitmap, c.Bounds().left, c.Bounds().top, 0, 0, 8, 260, 1.0f,
                  sourceAlpha);
    }
  }
  PixSysBitmap* surface = p.editor->DrawSurface();
  ASSERT_EQ(surface->Width(), w);
  ASSERT_EQ(surface->Height(), h);
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    // Differing pixels are counted rather than failed one by one, so a mismatch reports a single
    // total.
    for (int x = 0; x < w; ++x) wrong += PixRow(*surface, y)[x] != PixRow(expected, y)[x];
  }
  EXPECT_EQ(wrong, 0);
}

template <class Plug>
void PaintFromHostChanges(int knobParam) {
  EditorInstance<Plug> p;
  SCOPED_TRACE(p.plug->EffectName());
  ExpectSurfaceShowsTheLayout(p);
  // A host change shows after the ticks the flag mechanics predict.
  p.effect->setParameter(p.effect, knobParam, 1.0f);
  p.effect->setParameter(p.effect, 0, 0.0f);
  p.editor->TimerStep();
  p.editor->TimerStep();
  ExpectSurfaceShowsTheLayout(p);
}

TEST(Paint, EachEditorShowsItsImagesAtTheirPlacesAndFollowsTheHost) {
  PaintFromHostChanges<Kettleby>(13);
  PaintFromHostChanges<Harmonard>(13);
  PaintFromHostChanges<Tonarium>(1);
}

TEST(Paint, ReadOutsDrawTheirParametersTextAtPaintTime) {
  EditorInstance<Tonarium> t;
  t.effect->setParameter(t.effect, 1, 9.0f / 24);  // -3 dB
  t.editor->MarkAllDirty();
  t.editor->TimerStep();
  // One text for each of the 109 read-outs, in control order.
  ASSERT_EQ(t.editor->texts.size(), 109u);
  EXPECT_EQ(t.editor->texts[0].text, "0 dB");
  EXPECT_EQ(t.editor->texts[1].text, "-3 dB");
  EXPECT_EQ(t.editor->texts[1].style.colour, IColour::kBlack);
  EXPECT_EQ(t.editor->texts[1].bounds, (IBounds{22, 47, 32, 56}));
  EXPECT_STREQ(t.editor->texts[1].style.face, "Arial");
  // Entry 11 is band 10, row 0's A-sharp read-out. It is drawn even though its bounds have zero
  // width.
  EXPECT_EQ(t.editor->texts[11].bounds.W(), 0);  // A-sharp 1: painted although it has no width
}

}  // namespace
