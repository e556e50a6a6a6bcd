// A stand-in for the editor in unit tests.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "IGraphics.h"

namespace eqprobe {

// An editor without a window: a few controls whose redraw flags the test
// reads, and a record of the values the plug-in sends to controls.
class FakeEditor : public IGraphics {
 public:
  explicit FakeEditor(int controls) {
    for (int i = 0; i < controls; ++i) mControls.push_back(std::make_unique<IControl>());
  }

  std::vector<std::pair<int, double>> sent;

  int Width() const override { return 800; }
  int Height() const override { return 400; }
  void SetParamFromPlug(int, double, bool) override {}
  void SetControlValueFromPlug(int controlIdx, double value) override {
    sent.emplace_back(controlIdx, value);
  }
  IControl* Control(int controlIdx) override {
    bool inside = controlIdx >= 0 && controlIdx < static_cast<int>(mControls.size());
    return inside ? mControls[controlIdx].get() : nullptr;
  }
  void CreateSurfaces() override {}
  void SetBackground(int, const char*) override {}
  IBitmapRef LoadBitmapStrip(int, const char*, int) override { return {}; }
  int AddControl(IControl* control) override {
    mControls.emplace_back(control);
    return static_cast<int>(mControls.size()) - 1;
  }
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}

  std::vector<bool> PendingRedraws() const {
    std::vector<bool> flags;
    for (const auto& c : mControls) flags.push_back(c->PendingRedraw());
    return flags;
  }

 private:
  std::vector<std::unique_ptr<IControl>> mControls;
};

}  // namespace eqprobe
