/*
 * Lays out the tuned-band editor entirely from constants. BandAt maps a band number onto its row
 * and pixel position, and Knob loads a 121-frame strip and wraps it in a vertical knob.
 * BuildTunedBandsEditor adds controls in a fixed order: the link, two meters, sixteen sliders, the
 * output and tune knobs, sixteen band knobs and, when asked, the read-outs. It writes the meters'
 * indices back to the caller.
 */
#include "KettlebyLayout.h"

#include "IBitmapControls.h"
#include "ITextControls.h"
#include "MakerWebAddress.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 400;
constexpr int kBands = 16;
// Parameter map: output 0, band gains 1 to 16, tune 17, band widths 18 to 33 (18 + 15).
constexpr int kOutputGainParam = 0;
constexpr int kTuneParam = 17;
constexpr int kFirstBandGainParam = 1;
constexpr int kFirstBandQParam = 18;
constexpr double kGearing = 4.0;
constexpr int kSliderLength = 40;

struct Strip {
  int id;
  const char* file;
};
// Each strip pairs a resource id with an image file, and both go to LoadBitmapStrip.
constexpr Strip kMeter{121, "img/meterfull.png"};
constexpr Strip kHandle{122, "img/qfader.png"};
constexpr Strip kOutputKnob{102, "img/redknob121.png"};
constexpr Strip kTuneKnob{120, "img/freqknob121.png"};

// Three rows of band knobs, 80 pixels apart; each band's slider sits above its
// knob and its read-out under it.
struct BandRow {
  int x;
  int y;
  int bands;
  Strip knob;
  // The read-out height is 18 on the middle row and 8 on the other rows.
  int readoutHeight;
};
// The rows hold 5 + 6 + 5 = 16 bands, one for each of kBands.
constexpr BandRow kRows[] = {
    {60, 60, 5, {103, "img/toprow121.png"}, 8},
    {20, 190, 6, {108, "img/middlerow121.png"}, 18},
    {60, 320, 5, {114, "img/bottomrow121.png"}, 8},
};
constexpr int kBandSpacing = 80;

struct Band {
  int x;
  int y;
  const BandRow* row;
};

Band BandAt(int b) {
  for (const BandRow& row : kRows) {
    // For example, b = 7 goes past the first row's 5 bands to b = 2 on the middle row, which gives
    // x = 20 + 160 = 180 and y = 190.
    if (b < row.bands) return {row.x + kBandSpacing * b, row.y, &row};
    b -= row.bands;
  }
  // A band past the sixteenth gets a null row. The callers here pass only 0 to 15.
  return {0, 0, nullptr};
}

IKnobMultiControl* Knob(IGraphicsBase& editor, IPlugBase& plug, int x, int y, int param, const Strip& strip) {
  // Every knob strip has 121 frames.
  const IBitmapRef bitmap = editor.LoadBitmapStrip(strip.id, strip.file, 121);
  return new IKnobMultiControl(plug, x, y, param, bitmap, IKnobControl::kVertical, kGearing);
}

}  // namespace

std::unique_ptr<IGraphicsBase> BuildTunedBandsEditor(IPlugBase& plug, const char* background,
                                                     bool readouts, int meters[2]) {
  std::unique_ptr<IGraphicsBase> editor = MakeEditor(plug, kWidth, kHeight, 0);
  editor->SetBackground(100, background);
  editor->AddControl(new ILinkControl(plug, {640, 1, 750, 160}, kMakerWebAddress, nullptr, nullptr));

  const IBitmapRef meter = editor->LoadBitmapStrip(kMeter.id, kMeter.file, 51);
  // AddControl's return value is the control index that the caller receives through meters.
  meters[0] = editor->AddControl(new IBitmapControl(plug, 562, 35, meter, IBlend::kSourceAlpha));
  meters[1] = editor->AddControl(new IBitmapControl(plug, 572, 35, meter, IBlend::kSourceAlpha));

  for (int b = 0; b < kBands; ++b) {
    const IBitmapRef handle = editor->LoadBitmapStrip(kHandle.id, kHandle.file, 1);
    const Band band = BandAt(b);
    // The slider sits 10 pixels right of the knob and 40 above it. Band 0 gives x = 70, y = 20.
    editor->AddControl(new IHandleSliderControl(plug, band.x + 10, band.y - 40, kSliderLength,
                                                kFirstBandQParam + b, handle, IKnobControl::kHorizontal));
  }

  editor->AddControl(Knob(*editor, plug, 680, 320, kOutputGainParam, kOutputKnob));
  editor->AddControl(Knob(*editor, plug, 540, 320, kTuneParam, kTuneKnob));
  for (int b = 0; b < kBands; ++b) {
    const Band band = BandAt(b);
    // band.row->knob picks the strip image of the row the band is on.
    editor->AddControl(Knob(*editor, plug, band.x, band.y, kFirstBandGainParam + b, band.row->knob));
  }

  if (readouts) {
    const ITextStyle white(IColour::kWhite);
    editor->AddControl(new IValueLabelControl(plug, {705, 380, 720, 390}, kOutputGainParam, white, true));
    editor->AddControl(new IValueLabelControl(plug, {547, 380, 600, 390}, kTuneParam, white, true));
    for (int b = 0; b < kBands; ++b) {
      // Left edge at the knob's centre, 2 pixels under the knob.
      const Band band = BandAt(b);
      // Band 0 gives {90, 122, 100, 130}. The middle row's taller box gives {50, 252, 60, 270} for
      // band 5.
      const IBounds r{band.x + 30, band.y + 62, band.x + 40, band.y + 62 + band.row->readoutHeight};
      editor->AddControl(new IValueLabelControl(plug, r, kFirstBandGainParam + b, white, true));
    }
  }
  return editor;
}

// Kettleby's editor is the shared layout with its background and with read-outs turned on.
std::unique_ptr<IGraphicsBase> BuildKettlebyEditor(IPlugBase& plug, int meters[2]) {
  return BuildTunedBandsEditor(plug, "img/newknobsbg3.png", true, meters);
}
