/*
 * Sizes the frame buffer through the platform hooks: the context is opened once in the
 * constructor, and Resize makes or drops a surface, keeping the old one while the new size fits
 * inside it.
 */
#include "PixSysBitmap.h"

#include <climits>

PixSysBitmap::PixSysBitmap(int width, int height) {
  mHasContext = OpenContext();
  Resize(width, height);
}

PixSysBitmap::~PixSysBitmap() {
  DestroySurface();
  CloseContext();
}

bool PixSysBitmap::Resize(int width, int height) {
  if (!mHasContext) {
    mWidth = mHeight = 0;
    mBits = nullptr;
    return false;
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (width == mWidth && height == mHeight) return false;
  mWidth = width;
  mHeight = height;
  if (width && height && width <= mAllocatedWidth && height <= mAllocatedHeight && mBits) return true;

  // Each row is padded to a multiple of 4 pixels, so a width of 13 is allocated as 16.
  mAllocatedWidth = (width + 3) & ~3;
  mAllocatedHeight = height;
  DestroySurface();
  mBits = nullptr;
  if (!mAllocatedWidth || !height) return false;

  // The byte count must fit an int32, as on every platform's bitmap headers.
  const long long bytes = static_cast<long long>(mAllocatedWidth) * height * 4;
  if (bytes <= INT_MAX) mBits = CreateSurface(mAllocatedWidth, height);
  if (!mBits) {
    mWidth = mHeight = 0;
    mAllocatedWidth = mAllocatedHeight = 0;
  }
  return true;
}
