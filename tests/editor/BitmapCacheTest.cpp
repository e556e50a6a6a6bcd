// The process-wide bitmap cache as the plug-ins use it, and a build whose
// images are missing.
#include "EditorFixture.h"
#include "IBitmapCache.h"
#include "IBitmapControls.h"
#include "IGraphicsLice.h"
#include "IPlugVSTEntry.h"
#include "Kettleby.h"
#include "Tonarium.h"

namespace {

TEST(BitmapCache, InstancesShareOneDecodePerIdAndOutliveEachOther) {
  EditorInstance<Kettleby> first;
  // The counts are taken once the first instance exists. The second instance must add neither a
  // decode nor a cache entry.
  const int loads = HeadlessEditor::ImageLoads();
  const int entries = IBitmapCache::Size();
  {
    EditorInstance<Kettleby> second;
    EXPECT_EQ(HeadlessEditor::ImageLoads(), loads);
    EXPECT_EQ(IBitmapCache::Size(), entries);
    // Controls at the same index in two instances of one plug-in must point at the very same
    // bitmap object.
    for (int i = 0; i < first.editor->ControlCount(); ++i) {
      if (auto* knob = dynamic_cast<const IKnobMultiControl*>(&first.Control(i))) {
        EXPECT_EQ(knob->Bitmap().bitmap, dynamic_cast<const IKnobMultiControl&>(second.Control(i)).Bitmap().bitmap);
      }
    }
  }
  // The first instance still paints from the shared images.
  first.editor->MarkAllDirty();
  // After the second instance is gone, one timer step must still repaint the whole 800×400 editor,
  // and the cache must keep every entry.
  first.editor->TimerStep();
  EXPECT_EQ(first.editor->presented.back(), (IBounds{0, 0, 800, 400}));
  EXPECT_EQ(IBitmapCache::Size(), entries);
}

TEST(BitmapCache, FrameCountBelongsToTheReferenceNotTheEntry) {
  EditorInstance<Tonarium> t;
  const int loads = HeadlessEditor::ImageLoads();
  // The same id and path with different frame counts share one decoded image. An image 13260
  // pixels high split into 51 frames gives 260 per frame.
  const IBitmapRef strip = t.editor->LoadBitmapStrip(121, "img/meterfull.png", 51);
  const IBitmapRef whole = t.editor->LoadBitmapStrip(121, "img/meterfull.png", 1);
  EXPECT_EQ(strip.bitmap, whole.bitmap);
  EXPECT_EQ(strip.frameCount, 51);
  EXPECT_EQ(whole.frameCount, 1);
  EXPECT_EQ(whole.width, 8);
  EXPECT_EQ(whole.height, 13260);
  EXPECT_EQ(strip.FrameHeight(), 260);
  EXPECT_EQ(HeadlessEditor::ImageLoads(), loads);
}

TEST(BitmapCache, KeptAndDroppedBitmapsAreOwnedByTheCache) {
  EditorInstance<Tonarium> t;
  const int entries = IBitmapCache::Size();
  const IBitmapRef knob = t.editor->LoadBitmapStrip(103, "img/cknob.png", 121);
  // Each copy adds its own cache entry. The scaled strip keeps 121 frames, so 1815 / 121 gives
  // frames 15 high.
  const IBitmapRef scaled = t.editor->ScaledCopy(knob, 15, 1815);
  const IBitmapRef cropped = t.editor->CroppedCopy(knob, {0, 30, 30, 60});
  EXPECT_EQ(IBitmapCache::Size(), entries + 2);
  EXPECT_EQ(scaled.frameCount, 121);
  EXPECT_EQ(cropped.height, 30);
  IBitmapCache::Drop(scaled.bitmap);
  IBitmapCache::Drop(cropped.bitmap);
  // Dropping null leaves the count unchanged. Dropping both copies brings the count back to where
  // it started.
  IBitmapCache::Drop(nullptr);
  EXPECT_EQ(IBitmapCache::Size(), entries);
}

// A library built without its images: no instance, nothing half-built, no leak.
TEST(MissingImage, TheEntryPointAnswersNull) {
  // The flag is process-wide, so it is cleared again before the test ends. The constructor throws,
  // and the entry point reports that as null.
  HeadlessEditor::SimulateMissingImages(true);
  EXPECT_THROW(Tonarium{RecordingHost}, IGraphicsMissingImage);
  EXPECT_EQ(VSTPluginMain(RecordingHost), nullptr);
  HeadlessEditor::SimulateMissingImages(false);
  // With images back, the entry point builds an instance again. effClose then releases it.
  AEffect* effect = VSTPluginMain(RecordingHost);
  ASSERT_NE(effect, nullptr);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
