// Prints every control of the three editors, one line each, for the
// cross-check against the artwork generator's positions
// (test_layout_agrees.py):
//   <plug-in> <index> <class> <left> <top> <right> <bottom> <parameter>
#include <cstdio>
#include <memory>
#include <typeinfo>

#include "Harmonard.h"
#include "IBitmapControls.h"
#include "ITextControls.h"
#include "Kettleby.h"
#include "Tonarium.h"

namespace {

const char* Kind(const IControl& c) {
  if (typeid(c) == typeid(IKnobMultiControl)) return "knob";
  if (typeid(c) == typeid(IHandleSliderControl)) return "slider";
  if (typeid(c) == typeid(IValueLabelControl)) return "readout";
  if (typeid(c) == typeid(ILinkControl)) return "link";
  if (typeid(c) == typeid(IBitmapControl)) return "bitmap";
  return "other";
}

void Dump(IPlugBase& plug) {
  IGraphics* editor = plug.Editor();
  for (int i = 0; editor && editor->Control(i); ++i) {
    const IControl& c = *editor->Control(i);
    const IBounds& b = c.Bounds();
    std::printf("%s %d %s %d %d %d %d %d\n", plug.EffectName(), i, Kind(c), b.left, b.top, b.right, b.bottom,
                c.ParamIdx());
  }
}

VstIntPtr NoHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

}  // namespace

int main() {
  Dump(*std::make_unique<Kettleby>(NoHost));
  Dump(*std::make_unique<Tonarium>(NoHost));
  Dump(*std::make_unique<Harmonard>(NoHost));
  return 0;
}
