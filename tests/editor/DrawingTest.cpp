// The drawing layer's blits clipped to the rectangle being painted, and its
// plain drawing operations on the editor's surface.
#include "EditorFixture.h"
#include "Harmonard.h"
#include "PixSysBitmap.h"

namespace {

constexpr IRgba kMagenta{255, 255, 0, 255};
constexpr IBlend kPlain{IBlend::kCopy, 1.0f};

TEST(Drawing, ABlitHalfOutsideThePaintedRectangleDrawsOnlyItsInsideFromTheMatchingSource) {
  EditorInstance<Harmonard> h;
  const IBitmapRef knob = h.editor->LoadBitmapStrip(102, "img/redknob121.png", 121);
  h.editor->FillBounds(kMagenta, {0, 0, 800, 400}, kPlain);
  h.editor->PaintBounds({0, 0, 0, 0});  // sets no paint area: blits draw nothing
  h.editor->BlitBitmap(knob, {100, 100, 160, 160}, 0, 0, kPlain);
  EXPECT_EQ(h.editor->ReadPixel(130, 130), kMagenta);

  // Paint area {130, 0, 800, 400}: of the knob only x >= 130, from source x 30.
  h.editor->PaintBounds({130, 0, 800, 400});
  h.editor->FillBounds(kMagenta, {0, 0, 800, 400}, kPlain);
  h.editor->BlitBitmap(knob, {100, 100, 160, 160}, 0, 60, kPlain);  // frame 2
  EXPECT_EQ(h.editor->ReadPixel(129, 130), kMagenta);
  const PixPixel* row = PixRow(*knob.bitmap, 60 + 30);
  for (int x = 130; x < 160; ++x) {
    const IRgba p = h.editor->ReadPixel(x, 130);
    EXPECT_EQ(static_cast<PixPixel>(p.A) << 24 | p.R << 16 | p.G << 8 | p.B, row[x - 100]) << x;
  }
  // Touching the paint area's edge only: nothing.
  h.editor->BlitBitmap(knob, {70, 200, 130, 260}, 0, 0, kPlain);
  EXPECT_EQ(h.editor->ReadPixel(129, 230), kMagenta);
}

// An editor that is never drawn into costs no surface; the first drawing
// makes one at the editor's size by then.
TEST(Drawing, TheSurfaceIsMadeOnFirstUseAtTheEditorsSizeThen) {
  Harmonard* plug = new Harmonard(nullptr);
  HeadlessEditor* editor = HeadlessEditor::Of(*plug);
  ASSERT_NE(editor, nullptr);
  editor->ResizeEditor(300, 200);
  editor->PutPixel(kMagenta, 299, 199);
  ASSERT_NE(editor->DrawSurface(), nullptr);
  EXPECT_EQ(editor->DrawSurface()->Width(), 300);
  EXPECT_EQ(editor->DrawSurface()->Height(), 200);
  EXPECT_EQ(editor->ReadPixel(299, 199), kMagenta);
  plug->Effect()->dispatcher(plug->Effect(), effClose, 0, 0, nullptr, 0.0f);
}

TEST(Drawing, PixelsAndRunsStayOnTheSurface) {
  EditorInstance<Harmonard> h;
  h.editor->FillBounds(IColour::kBlack, {0, 0, 800, 400}, kPlain);
  h.editor->PutPixel(kMagenta, 3, 4);
  h.editor->PutPixel(kMagenta, -1, 4);
  h.editor->PutPixel(kMagenta, 800, 400);
  EXPECT_EQ(h.editor->ReadPixel(3, 4), kMagenta);
  EXPECT_EQ(h.editor->ReadPixel(-1, 4), IColour::kTransparent);  // outside reads 0

  h.editor->PlotHorizontalLine(IColour::kWhite, 10, -50, 5000);  // clamped: the whole row
  h.editor->PlotVerticalLine(IColour::kWhite, 900, 20, 10);     // reversed: nothing
  h.editor->PlotVerticalLine(IColour::kRed, 900, 390, 900);     // clamped into the last column
  EXPECT_EQ(h.editor->ReadPixel(0, 10), IColour::kWhite);
  EXPECT_EQ(h.editor->ReadPixel(799, 10), IColour::kWhite);
  EXPECT_EQ(h.editor->ReadPixel(799, 15), IColour::kBlack);
  EXPECT_EQ(h.editor->ReadPixel(799, 390), IColour::kRed);
  EXPECT_EQ(h.editor->ReadPixel(799, 399), IColour::kRed);
  EXPECT_EQ(h.editor->ReadPixel(799, 389), IColour::kBlack);
  h.editor->PlotPoint(IColour::kGreen, 5.6f, 6.4f, kPlain);
  EXPECT_EQ(h.editor->ReadPixel(6, 6), IColour::kGreen);
  EXPECT_NE(h.editor->SurfaceBits(), nullptr);
}

}  // namespace
