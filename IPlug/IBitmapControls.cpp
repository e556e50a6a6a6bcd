/*
 * Implements the strip-drawn controls. A frame is picked from the normalized value with
 * IFrameForValue and blitted through the editor. Knobs turn vertical or horizontal drags into
 * value steps, and handle sliders map the pointer position onto their track. Every user gesture
 * goes through SetValueFromUser, which clamps the value and sends it to the bound parameter.
 */
#include "IBitmapControls.h"

#include "IGraphicsBase.h"

namespace {

// Bounds of one frame of a strip with its top left corner at (x, y).
IBounds FrameBounds(int x, int y, const IBitmapRef& bitmap) {
  // One frame covers the strip's full width and a single frame's height.
  return {x, y, x + bitmap.width, y + bitmap.FrameHeight()};
}

constexpr IBlend kSourceAlpha{IBlend::kSourceAlpha, 1.0f};

}  // namespace

int IFrameForValue(double value, int frames) {
  // For 121 frames, value 0.5 gives 60.5, hence frame 61; value 0 gives 0.5, hence frame 1; value
  // 1 gives 120.5, hence frame 121.
  const double position = (frames - 1) * value + 0.5;
  // Compared before converting, so that no value converts out of range.
  if (!(position >= 1.0)) return 1;
  if (position >= frames) return frames;
  return static_cast<int>(position) + 1;
}

IBitmapControl::IBitmapControl(IPlugBase& plug, int x, int y, const IBitmapRef& bitmap, int blendKind)
    : IControl(plug, FrameBounds(x, y, bitmap), -1, IBlend{blendKind, 1.0f}), mBitmap(bitmap) {}

bool IBitmapControl::Paint(IGraphicsBase& editor) {
  // Single-frame pictures such as the background always show their only frame, whatever the value.
  const int frame = mBitmap.frameCount <= 1 ? 1 : IFrameForValue(Value(), mBitmap.frameCount);
  return editor.BlitFrame(mBitmap, mBounds, frame, Blend());
}

IKnobControl::IKnobControl(IPlugBase& plug, const IBounds& bounds, int paramIdx, int direction,
                           double gearing)
    : IControl(plug, bounds, paramIdx, kSourceAlpha), mDirection(direction), mGearing(gearing) {}

void IKnobControl::DragTo(int, int, int dx, int dy, const IMouseKeys& keys) {
  double gearing = mGearing;
  // The tenfold gearing makes a drag ten times finer.
  if (keys.ctrl || keys.shift) gearing *= 10.0;
  const bool vertical = mDirection == kVertical;
  // Negative for a vertical knob: dragging up (dy < 0) raises the value.
  const int extent = vertical ? mBounds.top - mBounds.bottom : mBounds.right - mBounds.left;
  // A zero-size knob or zero gearing would divide by zero, so such drags are ignored.
  if (extent == 0 || gearing == 0.0) return;
  const double moved = vertical ? dy : dx;
  // A vertical knob 40 pixels tall with gearing 4, dragged up 10 pixels, gives -10 / -40 / 4,
  // which raises the value by 0.0625.
  SetValueFromUser(Value() + moved / extent / gearing);
}

IKnobMultiControl::IKnobMultiControl(IPlugBase& plug, int x, int y, int paramIdx,
                                     const IBitmapRef& bitmap, int direction, double gearing)
    : IKnobControl(plug, FrameBounds(x, y, bitmap), paramIdx, direction, gearing), mBitmap(bitmap) {}

bool IKnobMultiControl::Paint(IGraphicsBase& editor) {
  return editor.BlitFrame(mBitmap, mBounds, IFrameForValue(Value(), mBitmap.frameCount), Blend());
}

IHandleSliderControl::IHandleSliderControl(IPlugBase& plug, int x, int y, int length, int paramIdx,
                                           const IBitmapRef& handle, int direction)
    : IControl(plug,
               direction == IKnobControl::kVertical ? IBounds{x, y, x + handle.width, y + length}
                                                    : IBounds{x, y, x + length, y + handle.height},
               paramIdx, kSourceAlpha),
      mLength(length),
      mHandleSize(direction == IKnobControl::kVertical ? handle.height : handle.width),
      mBitmap(handle),
      mDirection(direction) {}

void IHandleSliderControl::PressAt(int x, int y, const IMouseKeys& keys) {
  if (keys.right) {
    // The right button opens the text entry instead of moving the handle.
    RequestTextEntry();
  } else {
    SnapTo(x, y);
  }
}

void IHandleSliderControl::DragTo(int x, int y, int, int, const IMouseKeys&) { SnapTo(x, y); }

// The handle's centre goes to the pointer.
void IHandleSliderControl::SnapTo(int x, int y) {
  const int travel = mLength - mHandleSize;
  // A track no longer than its handle has no travel, so presses and drags leave the value
  // unchanged.
  if (travel <= 0) return;
  // In double: pointer positions may be anywhere in the int range.
  const double half = mHandleSize / 2;
  if (mDirection == IKnobControl::kVertical) {
    // Vertical sliders read the top as 1: with top 0, travel 100 and a 10-pixel handle, y 5 gives
    // 1.0 and y 105 gives 0.0, and values past the ends are clamped when stored.
    SetValueFromUser(1.0 - (static_cast<double>(y) - mBounds.top - half) / travel);
  } else {
    // The left end is 0, so a pointer at left + half + travel / 2 gives 0.5.
    SetValueFromUser((static_cast<double>(x) - mBounds.left - half) / travel);
  }
}

IBounds IHandleSliderControl::HandleBounds() const {
  IBounds r{mBounds.left, mBounds.top, mBounds.left + mBitmap.width, mBounds.top + mBitmap.height};
  const int travel = mLength - mHandleSize;
  const double value = Value();
  // The offset is truncated toward zero, so a travel of 100 at value 0.255 shifts the handle by 25
  // pixels.
  const int shift = static_cast<int>(mDirection == IKnobControl::kVertical ? travel * (1.0 - value)
                                                                           : travel * value);
  if (mDirection == IKnobControl::kVertical) {
    r.top += shift;
    r.bottom += shift;
  } else {
    r.left += shift;
    r.right += shift;
  }
  return r;
}

bool IHandleSliderControl::Paint(IGraphicsBase& editor) {
  // The handle strip is drawn as its first frame at the computed position.
  return editor.BlitFrame(mBitmap, HandleBounds(), 1, Blend());
}
