/*
 * Implements the control base, where every value change ends in Changed. Changed clamps the value
 * to 0 to 1, stores it, raises the paint flags and, when asked, pushes the value to the bound
 * parameter. Values from the plug-in side raise both dirty and pending, so the control paints in
 * the next pass and once more after it. FinishPaint folds pending into dirty at the end of each
 * pass.
 */
#include "IControl.h"

#include <cmath>

#include "IGraphicsBase.h"
#include "IPlugBase.h"

IControl::IControl(IPlugBase& plug, const IBounds& bounds, int paramIdx, const IBlend& blend)
    : mBounds(bounds), mTargetBounds(bounds), mPlug(plug), mParamIdx(paramIdx), mBlend(blend) {}

void IControl::PressAt(int, int, const IMouseKeys& keys) {
  if (keys.right) RequestTextEntry();
}

void IControl::DoubleClickAt(int, int, const IMouseKeys&) {
  const double defaultValue = DefaultValue();
  // A negative default means no plug-in value has arrived yet, so there is nothing to return to.
  if (defaultValue < 0.0) return;
  StoreValue(defaultValue);
  ValueChanged(true);
}

void IControl::WheelAt(int, int, const IMouseKeys& keys, int steps) {
  const double notch = keys.ctrl || keys.shift ? 0.001 : 0.01;
  // Three notches up add 0.03, or 0.003 with a modifier, and the sum is clamped when stored.
  SetValueFromUser(Value() + steps * notch);
}

void IControl::TakePlugValue(double value) {
  if (std::isnan(value)) return;
  // The first value replaces the -1 default; a later value equal to the current one skips the
  // repaint.
  if (DefaultValue() < 0.0) {
    mDefaultValue.store(value, std::memory_order_relaxed);
  } else if (value == Value()) {
    return;
  }
  StoreValue(value);
  Changed(kDirty | kPending, false);
}

void IControl::SetHidden(bool hidden) {
  mHidden = hidden;
  Changed(kDirty | kPending, false);
}

void IControl::SetDimmed(bool dimmed) {
  mDimmed = dimmed;
  mBlend.weight = dimmed ? 0.25f : 1.0f;
  // Clamps and repaints with the new blend weight without telling the plug-in.
  ValueChanged(false);
}

bool IControl::Contains(int x, int y) const {
  return !mTargetBounds.Empty() && mTargetBounds.Contains(x, y);
}

void IControl::ValueChanged(bool pushToPlug) { Changed(kDirty, pushToPlug); }

void IControl::Changed(unsigned flags, bool pushToPlug) {
  double value = Value();
  if (value < mClampLow) {
    value = mClampLow;
  } else if (value > mClampHigh) {
    value = mClampHigh;
  }
  StoreValue(value);
  mPaintFlags.fetch_or(flags, std::memory_order_relaxed);
  if (pushToPlug && mParamIdx >= 0) mPlug.SetParameterFromGUI(mParamIdx, value);
}

void IControl::FinishPaint() {
  unsigned flags = mPaintFlags.load(std::memory_order_relaxed);
  // The loop retries until no other thread has changed the flags in between, so a MarkDirty racing
  // the pass is not lost.
  while (!mPaintFlags.compare_exchange_weak(flags, flags & kPending ? kDirty : 0u,
                                            std::memory_order_relaxed)) {
  }
}

void IControl::KeepPaintRequest() {
  unsigned flags = mPaintFlags.load(std::memory_order_relaxed);
  // Any raised flag collapses to dirty, so the next pass paints the control.
  while (!mPaintFlags.compare_exchange_weak(flags, flags ? kDirty : 0u, std::memory_order_relaxed)) {
  }
}

void IControl::RequestTextEntry() {
  if (mParamIdx < 0 || mTextEntryDisabled || !mEditor) return;
  mEditor->OpenTextEntry(this, mPlug.Param(mParamIdx));
  MarkDirty();
}

void IControl::SetValueFromTextEntry(double value) {
  // An unchanged value neither repaints nor reaches the host.
  if (std::isnan(value) || value == Value()) return;
  StoreValue(value);
  Changed(kDirty | kPending, true);
}

void IControl::SetValueFromUser(double value) {
  if (std::isnan(value)) return;
  StoreValue(value);
  ValueChanged(true);
}
