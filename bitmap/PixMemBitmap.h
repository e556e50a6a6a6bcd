// A bitmap on the heap: every decoded image, and spare buffers.
#pragma once

#include "PixBitmap.h"

class PixMemBitmap final : public PixBitmap {
 public:
  // rowAlignment in pixels: 0 or 1 for none, else its lowest set bit (at most
  // 16) becomes the row multiple. Pixels are allocated now unless the size is 0.
  PixMemBitmap(int width = 0, int height = 0, int rowAlignment = 0);
  ~PixMemBitmap() override;
  PixMemBitmap(const PixMemBitmap&) = delete;
  PixMemBitmap& operator=(const PixMemBitmap&) = delete;

  PixPixel* Bits() override;
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  int RowSpan() const override { return (mWidth + mAlignMask) & ~mAlignMask; }
  // Keeps the buffer when it is large enough, grows it with 25 % headroom, and
  // leaves a 0 x 0 bitmap without pixels when allocation fails or the byte
  // count does not fit an int32.
  bool Resize(int width, int height) override;

  // Bytes of pixel storage the buffer holds (beyond its 64-byte alignment slack).
  int CapacityBytes() const { return mCapacity; }

 private:
  void Release();

  unsigned char* mRaw = nullptr;  // as allocated, not aligned
  int mWidth = 0;
  int mHeight = 0;
  int mCapacity = 0;
  int mAlignMask = 0;
};
