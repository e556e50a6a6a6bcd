// The controls drawn from bitmap strips: meters and the background, knobs, and
// the handle sliders.
#pragma once

#include "IControl.h"

// Frame k (1..frames) that a strip shows for a normalized value:
// int((frames - 1) * value + 0.5) + 1, clamped.
int IFrameForValue(double value, int frames);

// Shows the frame its value selects; level meters and the background picture.
class IBitmapControl : public IControl {
 public:
  IBitmapControl(IPlugBase& plug, int x, int y, const IBitmapRef& bitmap, int blendKind);
  bool Paint(IGraphicsBase& editor) override;
  const IBitmapRef& Bitmap() const { return mBitmap; }

 private:
  IBitmapRef mBitmap;
};

// A knob without a picture of its own: drag gearing only.
class IKnobControl : public IControl {
 public:
  enum Direction { kVertical = 0, kHorizontal = 1 };
  IKnobControl(IPlugBase& plug, const IBounds& bounds, int paramIdx, int direction, double gearing);
  // The whole range in (extent x gearing) pixels, ten times that with ctrl or shift.
  void DragTo(int x, int y, int dx, int dy, const IMouseKeys& keys) override;

 private:
  int mDirection;
  double mGearing;
};

// Every knob of the plug-ins: a 121-frame strip.
class IKnobMultiControl : public IKnobControl {
 public:
  IKnobMultiControl(IPlugBase& plug, int x, int y, int paramIdx, const IBitmapRef& bitmap,
                    int direction, double gearing);
  bool Paint(IGraphicsBase& editor) override;
  const IBitmapRef& Bitmap() const { return mBitmap; }

 private:
  IBitmapRef mBitmap;
};

// A handle sliding along a track that the background shows; the handle's
// centre follows the pointer.
class IHandleSliderControl : public IControl {
 public:
  IHandleSliderControl(IPlugBase& plug, int x, int y, int length, int paramIdx,
                       const IBitmapRef& handle, int direction);
  void PressAt(int x, int y, const IMouseKeys& keys) override;
  void DragTo(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  bool Paint(IGraphicsBase& editor) override;
  // Where the handle is drawn for the current value.
  IBounds HandleBounds() const;

 private:
  void SnapTo(int x, int y);

  int mLength;
  int mHandleSize;
  IBitmapRef mBitmap;
  int mDirection;
};
