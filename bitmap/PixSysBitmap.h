// The editor's frame buffer: a 32-bit top-down bitmap that the platform can
// draw text into and copy to a window. On Windows a DIB section selected into
// its own memory device context; elsewhere plain memory with the same
// allocation rules and no device context.
#pragma once

#include "PixBitmap.h"

class PixSysBitmap final : public PixBitmap {
 public:
  PixSysBitmap(int width = 0, int height = 0);
  ~PixSysBitmap() override;
  PixSysBitmap(const PixSysBitmap&) = delete;
  PixSysBitmap& operator=(const PixSysBitmap&) = delete;

  PixPixel* Bits() override { return mBits; }
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  // The allocated width: the requested width rounded up to a multiple of 4.
  int RowSpan() const override { return mAllocatedWidth; }
  // Keeps the allocation when shrinking or growing back within it. False when
  // the size is unchanged, or zero (no pixels then); true otherwise, also when
  // the pixels could not be allocated (the bitmap is then 0 x 0).
  bool Resize(int width, int height) override;
  // HDC on Windows; null elsewhere.
  void* DeviceContext() override { return mDeviceContext; }

 private:
  // Platform part, one file per platform.
  bool OpenContext();  // false when no surface can ever be made
  void CloseContext();
  PixPixel* CreateSurface(int width, int height);  // top-down pixels, or null
  void DestroySurface();

  int mWidth = 0;
  int mHeight = 0;
  bool mHasContext = false;
  void* mDeviceContext = nullptr;
  PixPixel* mBits = nullptr;
  int mAllocatedWidth = 0;
  int mAllocatedHeight = 0;
  void* mSection = nullptr;
  void* mPreviousSelection = nullptr;
};
