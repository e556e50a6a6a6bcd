// A plug-in instance with the editor its constructor built (the headless
// window layer), a host callback that records the editor's host traffic, and
// shorthands for mouse gestures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HeadlessEditor.h"
#include "IPlugVST.h"

// What the editor tells the host: begin edit, automate (with its value), end edit.
struct HostEdit {
  VstInt32 opcode;
  VstInt32 index;
  float value;
  bool operator==(const HostEdit& e) const {
    return opcode == e.opcode && index == e.index && value == e.value;
  }
};
std::ostream& operator<<(std::ostream& out, const HostEdit& e);

inline HostEdit Begin(int idx) { return {audioMasterBeginEdit, idx, 0.0f}; }
inline HostEdit End(int idx) { return {audioMasterEndEdit, idx, 0.0f}; }
inline HostEdit Automate(int idx, double v) { return {audioMasterAutomate, idx, static_cast<float>(v)}; }

// Every instance made with this callback records into HostEdits().
VstIntPtr RecordingHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                        float opt);
std::vector<HostEdit>& HostEdits();

constexpr IMouseKeys kLeft{true, false, false, false, false};
constexpr IMouseKeys kRight{false, true, false, false, false};
constexpr IMouseKeys kLeftCtrl{true, false, false, true, false};
constexpr IMouseKeys kNoKeys{};

// An opened instance of Plug (effOpen, 48 kHz) whose editor has painted
// everything once, with the host traffic so far forgotten.
template <class Plug>
struct EditorInstance {
  EditorInstance() : plug(new Plug(RecordingHost)), effect(plug->Effect()) {
    effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    editor = HeadlessEditor::Of(*plug);
    if (editor) editor->Settle();
    HostEdits().clear();
  }
  ~EditorInstance() { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f); }
  EditorInstance(const EditorInstance&) = delete;
  EditorInstance& operator=(const EditorInstance&) = delete;

  IControl& Control(int i) { return *editor->Control(i); }
  // Vertical drag of the captured control, one pixel per event.
  void DragBy(int& x, int& y, int dy, const IMouseKeys& keys = kLeft) {
    const int step = dy < 0 ? -1 : 1;
    for (int moved = 0; moved != dy; moved += step) editor->RouteMouseDrag(x, y += step, keys);
  }

  Plug* plug;  // deleted by effClose
  AEffect* effect;
  HeadlessEditor* editor = nullptr;
};

// The centre of a control's bounds.
inline int CentreX(const IControl& c) { return (c.Bounds().left + c.Bounds().right) / 2; }
inline int CentreY(const IControl& c) { return (c.Bounds().top + c.Bounds().bottom) / 2; }
