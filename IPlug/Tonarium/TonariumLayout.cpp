/*
 * Lays out the chromatic editor as a grid with one row per octave (50 pixels apart) and one cell
 * per note (47 pixels apart). Band k sits in note column k % 12 and octave row k / 12. Controls
 * are added in this order: link, two meters, 108 sliders, output knob, 108 note knobs, output
 * read-out, 108 read-outs. That order is their control index.
 */
#include "TonariumLayout.h"

#include "IBitmapControls.h"
#include "ITextControls.h"
#include "MakerWebAddress.h"

namespace {

constexpr int kOctaves = 9;
constexpr int kNotes = 12;
constexpr int kOutputGainParam = 0;
constexpr int kFirstBandGainParam = 1;
constexpr int kFirstBandQParam = 109;
constexpr double kGearing = 4.0;

// Note knobs C to B: ids 103..114.
constexpr int kFirstNoteKnobId = 103;
constexpr const char* kNoteKnobFiles[kNotes] = {
    "img/cknob.png",  "img/csknob.png", "img/dknob.png",  "img/dsknob.png",
    "img/eknob.png",  "img/fknob.png",  "img/fsknob.png", "img/gknob.png",
    "img/gsknob.png", "img/aknob.png",  "img/asknob.png", "img/bknob.png"};
// The A-sharp read-outs are drawn with no width: centred on their left edge.
constexpr int kZeroWidthReadoutNote = 10;

// Note 11 gives x = 10 + 517 = 527. Octave 8 gives y = 400.
int CellX(int note) { return 10 + 47 * note; }
int CellY(int octave) { return 50 * octave; }

}  // namespace

std::unique_ptr<IGraphicsBase> BuildTonariumEditor(IPlugBase& plug, int meters[2]) {
  std::unique_ptr<IGraphicsBase> editor = MakeEditor(plug, 800, 478, 0);
  editor->SetBackground(100, "img/tonarium.png");
  editor->AddControl(new ILinkControl(plug, {640, 1, 750, 160}, kMakerWebAddress, nullptr, nullptr));

  const IBitmapRef meter = editor->LoadBitmapStrip(121, "img/meterfull.png", 51);
  meters[0] = editor->AddControl(new IBitmapControl(plug, 588, 200, meter, IBlend::kSourceAlpha));
  meters[1] = editor->AddControl(new IBitmapControl(plug, 598, 200, meter, IBlend::kSourceAlpha));

  // Slider k controls bandwidth parameter 109 + k and sits 14 pixels into its row.
  for (int k = 0; k < kOctaves * kNotes; ++k) {
    const IBitmapRef handle = editor->LoadBitmapStrip(122, "img/qfader.png", 1);
    editor->AddControl(new IHandleSliderControl(plug, CellX(k % kNotes), 14 + CellY(k / kNotes), 30,
                                                kFirstBandQParam + k, handle, IKnobControl::kHorizontal));
  }

  const IBitmapRef outputKnob = editor->LoadBitmapStrip(102, "img/redknob121.png", 121);
  editor->AddControl(new IKnobMultiControl(plug, 668, 400, kOutputGainParam, outputKnob,
                                           IKnobControl::kVertical, kGearing));
  for (int k = 0; k < kOctaves * kNotes; ++k) {
    const int note = k % kNotes;
    // The knob image is chosen by note: the strip id is 103 + note, so A (note 9) uses id 112.
    const IBitmapRef knob = editor->LoadBitmapStrip(kFirstNoteKnobId + note, kNoteKnobFiles[note], 121);
    // Knob k controls gain parameter 1 + k and sits 20 pixels into its row.
    editor->AddControl(new IKnobMultiControl(plug, CellX(note), 20 + CellY(k / kNotes),
                                             kFirstBandGainParam + k, knob, IKnobControl::kVertical,
                                             kGearing));
  }

  editor->AddControl(new IValueLabelControl(plug, {690, 460, 700, 470}, kOutputGainParam,
                                            ITextStyle(IColour::kWhite), true));
  for (int k = 0; k < kOctaves * kNotes; ++k) {
    const int note = k % kNotes;
    const int left = 12 + CellX(note);
    // For k = 22 (note 10, octave 1), left = 12 + 470 = 482, right = 482, and the box runs from
    // top 97 to 106.
    const int right = note == kZeroWidthReadoutNote ? left : left + 10;
    const int top = 47 + CellY(k / kNotes);
    editor->AddControl(new IValueLabelControl(plug, {left, top, right, top + 9}, kFirstBandGainParam + k,
                                              ITextStyle(IColour::kBlack), true));
  }
  return editor;
}
