/*
 * Gives a decoder a bitmap of the image's size: the caller's target resized, or a new memory
 * bitmap with row alignment 4, kept until Release.
 */
#include "PixDecodeTarget.h"

#include <new>

#include "PixMemBitmap.h"

PixBitmap* PixDecodeTarget::Prepare(int width, int height) {
  PixBitmap* bitmap = mTarget;
  if (bitmap) {
    bitmap->Resize(width, height);
  } else {
    mCreated.reset(new (std::nothrow) PixMemBitmap(width, height, 4));
    bitmap = mCreated.get();
  }
  // The size is checked again because a resize can fail and leave a different size or no pixel
  // memory.
  if (!bitmap || bitmap->Width() != width || bitmap->Height() != height || !bitmap->Bits()) return nullptr;
  return bitmap;
}
