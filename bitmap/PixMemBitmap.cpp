/*
 * Keeps the pixels in one malloc'd block with 63 spare bytes, so that Bits can start on a 64-byte
 * boundary. Each row is padded to a multiple of the lowest set bit of the row alignment, counted
 * in pixels and capped at 16. The block grows by a quarter when a larger size needs more room, and
 * it is kept when the size shrinks; it is freed only when a size holds no pixels.
 */
#include "PixMemBitmap.h"

#include <climits>
#include <cstdlib>

namespace {

constexpr int kAlignSlack = 63;  // Bits starts on a 64-byte boundary within the buffer
constexpr int kMaxRowMultiple = 16;

int AlignMaskFor(int rowAlignment) {
  // x & -x isolates the lowest set bit. For example, 12 gives 4 and so mask 3, which pads a
  // 10-pixel row to 12 pixels (48 bytes); 0 or an odd value means no padding.
  unsigned lowest = static_cast<unsigned>(rowAlignment) & (0u - static_cast<unsigned>(rowAlignment));
  if (lowest <= 1) return 0;
  if (lowest > kMaxRowMultiple) lowest = kMaxRowMultiple;
  return static_cast<int>(lowest - 1);
}

}  // namespace

PixMemBitmap::PixMemBitmap(int width, int height, int rowAlignment)
    : mAlignMask(AlignMaskFor(rowAlignment)) {
  // A 0 × 0 bitmap skips Resize and holds no memory.
  if (width || height) Resize(width, height);
}

PixMemBitmap::~PixMemBitmap() { std::free(mRaw); }

PixPixel* PixMemBitmap::Bits() {
  if (!mRaw) return nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(mRaw);
  // Rounds up into the slack; for example, address 0x1005 becomes 0x1040.
  return reinterpret_cast<PixPixel*>((address + kAlignSlack) & ~std::uintptr_t{kAlignSlack});
}

void PixMemBitmap::Release() {
  std::free(mRaw);
  mRaw = nullptr;
  mCapacity = 0;
}

bool PixMemBitmap::Resize(int width, int height) {
  // Answers true for any change, even when allocation failed, so callers check Width, Height and
  // Bits afterwards.
  if (width == mWidth && height == mHeight) return false;
  mWidth = width;
  mHeight = height;

  // Negative sizes hold nothing; a count beyond int32 fails like an allocation.
  long long bytes = 0;
  if (width > 0 && height > 0) {
    const long long span = (static_cast<long long>(width) + mAlignMask) & ~static_cast<long long>(mAlignMask);
    bytes = span * height * 4;
  }
  if (bytes <= 0 || bytes > INT_MAX - kAlignSlack) {
    Release();
  } else if (!mRaw) {
    mCapacity = static_cast<int>(bytes);
    mRaw = static_cast<unsigned char*>(std::malloc(bytes + kAlignSlack));
  } else if (bytes > mCapacity) {
    // The extra quarter saves a reallocation on each small enlargement.
    long long grown = bytes + bytes / 4;
    if (grown > INT_MAX - kAlignSlack) grown = bytes;
    void* moved = std::realloc(mRaw, grown + kAlignSlack);
    if (moved) {
      mRaw = static_cast<unsigned char*>(moved);
      mCapacity = static_cast<int>(grown);
    } else {
      std::free(mRaw);
      mCapacity = static_cast<int>(bytes);
      mRaw = static_cast<unsigned char*>(std::malloc(bytes + kAlignSlack));
    }
  }
  // On failure the size drops to 0 × 0, so the size never claims pixels that Bits cannot supply.
  if (!mRaw) {
    mCapacity = 0;
    mWidth = 0;
    mHeight = 0;
  }
  return true;
}
