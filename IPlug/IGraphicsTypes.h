// Plain records the editor, its controls and the plug-in layouts share.
#pragma once

class PixBitmap;

// Integer rectangle in editor pixels, origin top left; right and bottom are
// exclusive. All zero is empty.
struct IBounds {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  int W() const { return right - left; }
  int H() const { return bottom - top; }
  bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
  // The smallest rectangle holding both; an empty one gives the other.
  IBounds Union(const IBounds& r) const;
  // The pixels both cover; all zero when they do not overlap.
  IBounds Intersect(const IBounds& r) const;
  // Whether a control with these bounds takes part in painting r: edges lying
  // exactly on r's right or bottom edge count.
  bool Meets(const IBounds& r) const {
    return left <= r.right && r.left < right && top <= r.bottom && r.top < bottom;
  }
  bool operator==(const IBounds& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(const IBounds& r) const { return !(*this == r); }
};

// Colour, four channels 0..255.
struct IRgba {
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  bool operator==(const IRgba& c) const { return A == c.A && R == c.R && G == c.G && B == c.B; }
  bool operator!=(const IRgba& c) const { return !(*this == c); }
};

namespace IColour {
constexpr IRgba kTransparent{0, 0, 0, 0};
constexpr IRgba kBlack{255, 0, 0, 0};
constexpr IRgba kGrey{255, 127, 127, 127};
constexpr IRgba kWhite{255, 255, 255, 255};
constexpr IRgba kRed{255, 255, 0, 0};
constexpr IRgba kGreen{255, 0, 255, 0};
constexpr IRgba kBlue{255, 0, 0, 255};
constexpr IRgba kYellow{255, 255, 255, 0};
constexpr IRgba kOrange{255, 255, 127, 0};
}  // namespace IColour

struct ITextStyle {
  enum Style { kNormal = 0, kBold = 1, kItalic = 2 };
  enum Align { kLeft = 0, kCentre = 1, kRight = 2 };
  static constexpr int kFaceSize = 32;

  char face[kFaceSize] = "Arial";
  int size = 14;  // pixels
  IRgba colour = IColour::kBlack;
  int style = kNormal;
  int align = kCentre;
  int orientation = 0;  // degrees

  ITextStyle() = default;
  explicit ITextStyle(const IRgba& c) : colour(c) {}
};

// The mouse buttons and modifier keys of one event.
struct IMouseKeys {
  bool left = false;
  bool right = false;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// How a control's bitmaps are composited onto the drawing surface.
struct IBlend {
  enum Kind { kSourceAlpha = 0, kCopy = 1, kAdd = 2, kDodge = 3 };
  int kind = kSourceAlpha;
  float weight = 1.0f;
};

// A bitmap strip held by the bitmap cache: frames stacked top to bottom.
struct IBitmapRef {
  PixBitmap* bitmap = nullptr;  // owned by the cache
  int width = 0;
  int height = 0;  // of the whole strip
  int frameCount = 1;

  int FrameHeight() const { return frameCount > 0 ? height / frameCount : height; }
};
