// What the editor's paint cycle costs in the chromatic equaliser, whose 330
// controls make the largest editor: the full repaint that follows every
// parameter change, a timer tick with nothing to do, and one knob repainted.
// Through the headless window layer: text drawing is not counted (the
// read-outs still format their parameters), presentation is free.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeadlessEditor.h"
#include "Tonarium.h"

namespace {

VstIntPtr NoHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

struct PaintedTonarium {
  PaintedTonarium() : plug(std::make_unique<Tonarium>(NoHost)), editor(HeadlessEditor::Of(*plug)) {
    editor->captureTexts = false;
    editor->Settle();
  }
  std::unique_ptr<Tonarium> plug;
  HeadlessEditor* editor;
};

constexpr int kOutputKnob = 112;  // 60 x 60

void BM_FullPaintOfTonarium(benchmark::State& state) {
  PaintedTonarium t;
  const IBounds window{0, 0, t.editor->Width(), t.editor->Height()};
  for (auto _ : state) {
    t.editor->PaintBounds(window);
    t.editor->presented.clear();
  }
}
BENCHMARK(BM_FullPaintOfTonarium)->Unit(benchmark::kMicrosecond);

void BM_IdleTick(benchmark::State& state) {
  PaintedTonarium t;
  for (auto _ : state) t.editor->TimerStep();
  if (!t.editor->repaints.empty()) state.SkipWithError("a tick painted");
}
BENCHMARK(BM_IdleTick);

// A new value and the tick that shows it: the knob's rectangle only.
void BM_OneKnobRepaint(benchmark::State& state) {
  PaintedTonarium t;
  double value = 0.25;
  for (auto _ : state) {
    value = 1.0 - value;
    t.editor->SetControlValueFromPlug(kOutputKnob, value);
    t.editor->TimerStep();
    t.editor->ClearRecords();
  }
}
BENCHMARK(BM_OneKnobRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
