// What the editor window shows, captured from the screen, against the same
// editor painted without a window (the headless layer of the tests): every
// pixel equal except where read-out text is drawn, which the window layer
// renders with the system's fonts and the headless one only records. There
// the text must be present, in its style's colour, centred on its bounds.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <memory>

#include "EditorHarness.h"
#include "HeadlessEditor.h"
#include "IPlugVSTEntry.h"
#include "PixSysBitmap.h"

using vsthost::Picture;

namespace {

// How far a 14-pixel read-out's text may reach from the centre of its
// bounds, and below their top.
constexpr int kTextHalfWidth = 30;
constexpr int kTextHeight = 19;

struct ParamValue {
  int index;
  float value;
};

struct Reference {
  Picture picture;
  std::vector<HeadlessEditor::TextDraw> texts;
};

VstIntPtr SilentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

// The plug-in built in this program, with the headless window layer, its
// parameters set as the host sets them, painted whole.
Reference PaintWithoutWindow(const EditorPlugin& p, const std::vector<ParamValue>& values) {
  AEffect* effect = VSTPluginMain(SilentHost);
  IPlugVST* plug = static_cast<IPlugVST*>(effect->object);
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
  for (const ParamValue& v : values) effect->setParameter(effect, v.index, v.value);
  HeadlessEditor* editor = HeadlessEditor::Of(*plug);
  editor->OpenEditorWindow(editor);
  editor->Settle();
  editor->MarkAllDirty();
  editor->PaintBounds({0, 0, p.width, p.height});
  Reference reference;
  reference.texts = editor->texts;
  PixSysBitmap& surface = *editor->DrawSurface();
  reference.picture.width = surface.Width();
  reference.picture.height = surface.Height();
  for (int y = 0; y < surface.Height(); ++y) {
    const PixPixel* row = surface.Bits() + static_cast<size_t>(y) * surface.RowSpan();
    for (int x = 0; x < surface.Width(); ++x)
      reference.picture.pixels.push_back(row[x] | 0xFF000000u);
  }
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  return reference;
}

Picture PaintInWindow(const EditorPlugin& p, const std::vector<ParamValue>& values) {
  std::string script;
  for (const ParamValue& v : values) {
    script += "set " + std::to_string(v.index) + " " + std::to_string(v.value) + "; ";
  }
  const ShownEditor shown = ShowEditor(p, script + "wait 200");
  return shown.session->Capture();
}

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The largest difference in any channel between a pixel and a colour.
int Distance(uint32_t pixel, const IRgba& c) {
  return std::max({std::abs(Channel(pixel, 16) - c.R), std::abs(Channel(pixel, 8) - c.G),
                   std::abs(Channel(pixel, 0) - c.B)});
}

void ExpectText(const Picture& shown, const Picture& painted, const HeadlessEditor::TextDraw& t) {
  SCOPED_TRACE(t.text + " at " + std::to_string(t.bounds.left) + ", " +
               std::to_string(t.bounds.top));
  const int centre = (t.bounds.left + t.bounds.right) / 2;
  int left = shown.width, right = -1, top = shown.height, bottom = -1, count = 0, closest = 255;
  for (int y = t.bounds.top; y < std::min(t.bounds.top + kTextHeight, shown.height); ++y) {
    for (int x = centre - kTextHalfWidth + 8; x < centre + kTextHalfWidth - 8; ++x) {
      if (shown.At(x, y) == painted.At(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      closest = std::min(closest, Distance(shown.At(x, y), t.style.colour));
      ++count;
    }
  }
  ASSERT_GT(count, 20) << "no text drawn";
  EXPECT_LE(closest, 48) << "no pixel near the style's colour";
  EXPECT_NEAR((left + right) / 2.0, (t.bounds.left + t.bounds.right) / 2.0, 2.5);
  EXPECT_GE(top, t.bounds.top);
  EXPECT_LE(top, t.bounds.top + 5);
  EXPECT_LE(bottom - top, 16);
}

TEST(EditorPixels, TheWindowShowsWhatTheEditorPaints) {
  const struct {
    EditorPlugin plugin;
    std::vector<ParamValue> values;
  } kCases[] = {
      {kKettleby, {}},
      {kKettleby, {{0, 0.9f}, {3, 0.1f}, {17, 0.3f}, {20, 0.8f}, {33, 1.0f}}},
      {kHarmonard, {{0, 0.2f}, {16, 1.0f}, {18, 0.0f}}},
      {kTonarium, {}},
      {kTonarium, {{0, 0.25f}, {1, 1.0f}, {11, 0.0f}, {108, 0.6f}, {109, 1.0f}, {216, 0.0f}}},
  };
  for (const auto& c : kCases) {
    if (std::string(c.plugin.name) != FERN_PLUGIN_NAME) continue;  // the one this program holds
    SCOPED_TRACE(c.plugin.name + std::string(" with ") + std::to_string(c.values.size()) +
                 " values");
    const Reference reference = PaintWithoutWindow(c.plugin, c.values);
    const Picture shown = PaintInWindow(c.plugin, c.values);
    ASSERT_EQ(shown.width, c.plugin.width);
    ASSERT_EQ(shown.height, c.plugin.height);
    const Picture& painted = reference.picture;
    std::vector<bool> text(shown.pixels.size(), false);
    for (const HeadlessEditor::TextDraw& t : reference.texts) {
      const int centre = (t.bounds.left + t.bounds.right) / 2;
      for (int y = std::max(t.bounds.top - 1, 0);
           y < std::min(t.bounds.top + kTextHeight, shown.height); ++y) {
        for (int x = std::max(centre - kTextHalfWidth, 0);
             x < std::min(centre + kTextHalfWidth, shown.width); ++x) {
          text[static_cast<size_t>(y) * shown.width + x] = true;
        }
      }
    }
    int mismatches = 0;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (text[static_cast<size_t>(y) * shown.width + x] || shown.At(x, y) == painted.At(x, y))
          continue;
        if (mismatches++ == 0) ADD_FAILURE() << "first difference at " << x << ", " << y;
      }
    }
    EXPECT_EQ(mismatches, 0);
    for (const HeadlessEditor::TextDraw& t : reference.texts) ExpectText(shown, painted, t);
  }
}

}  // namespace
