// 32-bit bitmaps: the abstract bitmap every blit and loader works on.
#pragma once

#include <cstdint>

// One pixel, 0xAARRGGBB with straight (not premultiplied) alpha; in memory
// (little-endian) its bytes are B, G, R, A, and channel index 0..3 names them
// in that order.
using PixPixel = uint32_t;

class PixBitmap {
 public:
  virtual ~PixBitmap() = default;

  // Pixel (0, 0) of the first stored row, or null when there are no pixels.
  virtual PixPixel* Bits() = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Pixels from one stored row to the next; at least Width.
  virtual int RowSpan() const = 0;
  // True when rows are stored bottom-up.
  virtual bool IsFlipped() const { return false; }
  // Whether the stored size changed; pixel contents afterwards are unspecified.
  virtual bool Resize(int width, int height) = 0;
  // The platform device context that has this bitmap selected, or null.
  virtual void* DeviceContext() { return nullptr; }
  // Reserved; answers 0.
  virtual int QueryExtension() { return 0; }
};

// Row y (0 = top) of a bitmap with pixels, whichever order its rows are stored in.
inline PixPixel* PixRow(PixBitmap& bitmap, int y) {
  const int stored = bitmap.IsFlipped() ? bitmap.Height() - 1 - y : y;
  return bitmap.Bits() + static_cast<std::intptr_t>(stored) * bitmap.RowSpan();
}

// Distance in pixels from row y to row y + 1.
inline std::intptr_t PixRowStep(const PixBitmap& bitmap) {
  return bitmap.IsFlipped() ? -static_cast<std::intptr_t>(bitmap.RowSpan()) : bitmap.RowSpan();
}
