// One rectangular element of an editor: it holds a normalized value, may be
// bound to one parameter, paints itself from a bitmap strip or a text style and
// reacts to the mouse events the editor routes to it.
//
// Threads: every operation runs on the editor's window thread, except
// TakePlugValue (and MarkDirty), which the host's threads call under the
// instance lock and the audio thread calls for the meters. The value, the
// default and the two paint flags are therefore relaxed atomics; the worst
// outcome of the race is a frame drawn one tick late or twice.
#pragma once

#include <atomic>

#include "IGraphicsTypes.h"

class IGraphicsBase;
class IPlugBase;

class IControl {
 public:
  IControl(IPlugBase& plug, const IBounds& bounds, int paramIdx, const IBlend& blend);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- Window thread: events routed by the editor core (window coordinates).
  // The right button asks for a text entry.
  virtual void PressAt(int x, int y, const IMouseKeys& keys);
  virtual void ReleaseAt(int, int, const IMouseKeys&) {}
  virtual void DragTo(int, int, int, int, const IMouseKeys&) {}
  // Back to the first value the control received, if any.
  virtual void DoubleClickAt(int x, int y, const IMouseKeys& keys);
  // 0.01 per notch, 0.001 with ctrl or shift.
  virtual void WheelAt(int x, int y, const IMouseKeys& keys, int steps);
  virtual void KeyAt(int, int, int) {}
  virtual void HoverAt(int, int, const IMouseKeys&) {}
  virtual void HoverEnd() {}

  // Window thread, inside a paint pass: draws into the editor's surface.
  virtual bool Paint(IGraphicsBase& editor) = 0;
  // Any thread (see above): the plug-in side's way in; never reaches the host.
  // The first value becomes the double-click default. NaN is ignored.
  virtual void TakePlugValue(double value);
  virtual void SetHidden(bool hidden);
  virtual void SetDimmed(bool dimmed);
  virtual bool Contains(int x, int y) const;
  // The common end of every value change: clamp, mark dirty, and with
  // pushToPlug send the value to the bound parameter (and so to the host).
  virtual void ValueChanged(bool pushToPlug);
  // After every paint pass: dirty := pending redraw; pending redraw := false.
  virtual void FinishPaint();
  virtual bool NeedsPaint() const { return IsDirty(); }
  // After a paint pass that did not paint this control although it needed it
  // (the pass covered some other rectangle): the request stays.
  void KeepPaintRequest();

  // Any thread: paint again after the editor's next paint pass.
  void MarkDirty() { mPaintFlags.fetch_or(kPending, std::memory_order_relaxed); }
  // Window thread: opens the editor's text entry for the bound parameter.
  void RequestTextEntry();
  // Window thread: a committed text entry (normalized); NaN is ignored.
  void SetValueFromTextEntry(double value);

  // ---- Fields.
  const IBounds& Bounds() const { return mBounds; }
  const IBounds& TargetBounds() const { return mTargetBounds; }
  int ParamIdx() const { return mParamIdx; }
  double Value() const { return mValue.load(std::memory_order_relaxed); }
  double DefaultValue() const { return mDefaultValue.load(std::memory_order_relaxed); }
  bool IsDirty() const { return mPaintFlags.load(std::memory_order_relaxed) & kDirty; }
  bool PendingRedraw() const { return mPaintFlags.load(std::memory_order_relaxed) & kPending; }
  bool IsHidden() const { return mHidden; }
  bool IsDimmed() const { return mDimmed; }
  bool TextEntryDisabled() const { return mTextEntryDisabled; }
  bool DoubleClickIsPress() const { return mDoubleClickIsPress; }
  const IBlend& Blend() const { return mBlend; }
  IPlugBase& Plug() const { return mPlug; }

  // Called by IGraphicsBase::AddControl: the editor that owns this control.
  void SetEditor(IGraphicsBase* editor) { mEditor = editor; }

 protected:
  // The editor that owns this control; null until it is added.
  IGraphicsBase* Editor() const { return mEditor; }
  // Window thread: a new value from the user's gesture; NaN is ignored.
  void SetValueFromUser(double value);
  void StoreValue(double value) { mValue.store(value, std::memory_order_relaxed); }

  IBounds mBounds;
  IBounds mTargetBounds;

 private:
  enum PaintFlag : unsigned { kDirty = 1, kPending = 2 };
  // Clamps the value, raises the flags and, with pushToPlug, sends it on.
  void Changed(unsigned flags, bool pushToPlug);

  IPlugBase& mPlug;
  IGraphicsBase* mEditor = nullptr;
  int mParamIdx;
  std::atomic<double> mValue{0.0};
  std::atomic<double> mDefaultValue{-1.0};
  double mClampLow = 0.0;
  double mClampHigh = 1.0;
  // Dirty and pending redraw in one word, so that a change from another
  // thread raises both at once and a paint pass turns them over in one step.
  std::atomic<unsigned> mPaintFlags{kDirty};
  bool mHidden = false;
  bool mDimmed = false;
  bool mTextEntryDisabled = false;
  bool mDoubleClickIsPress = false;
  IBlend mBlend;
};
