// Pixels and rectangles.
#include "PixDraw.h"

#include "PixKernels.h"

namespace {

// A rectangle clipped to the bitmap; empty when nothing of it is inside.
struct Span {
  int left, top, right, bottom;
  bool Empty() const { return right <= left || bottom <= top; }
};

// Clamps in 64 bits so that x + width cannot overflow. For example, x = -5 and width 10 on an
// 8-pixel-wide bitmap give left 0 and right 5.
int Limit(long long v, int high) { return static_cast<int>(v < 0 ? 0 : (v > high ? high : v)); }

// Both corners are clamped into the bitmap, so a rectangle wholly outside it comes out with right
// <= left or bottom <= top, which is empty.
Span Clip(PixBitmap& b, int x, int y, int width, int height) {
  return Span{Limit(x, b.Width()), Limit(y, b.Height()), Limit(static_cast<long long>(x) + width, b.Width()),
              Limit(static_cast<long long>(y) + height, b.Height())};
}

bool HasPixels(PixBitmap* b) { return b && b->Bits(); }

}  // namespace

PixPixel PixGetPixel(PixBitmap* bitmap, int x, int y) {
  if (!HasPixels(bitmap) || x < 0 || y < 0 || x >= bitmap->Width() || y >= bitmap->Height()) return 0;
  return PixRow(*bitmap, y)[x];
}

void PixPutPixel(PixBitmap* dest, int x, int y, PixPixel colour, PixBlendWeight weight, int mode) {
  if (!HasPixels(dest) || x < 0 || y < 0 || x >= dest->Width() || y >= dest->Height()) return;
  PixPixel& pixel = PixRow(*dest, y)[x];
  // WithColourKernel may not call the lambda at all (for example at weight 0), and then the pixel
  // stays as it was.
  pix::WithColourKernel(mode, weight, [&](const auto& kernel) { kernel(colour, pixel); });
}

void PixFillRect(PixBitmap* dest, int x, int y, int width, int height, PixPixel colour, PixBlendWeight weight,
                 int mode) {
  if (!HasPixels(dest)) return;
  const Span s = Clip(*dest, x, y, width, height);
  if (s.Empty()) return;
  // The flag is applied here because WithColourKernel keeps only the operation bits. For example,
  // alpha 0x80 at weight 1.0 becomes 128/255, about 0.502.
  if (mode & PixFlagSourceAlpha) weight *= static_cast<float>(colour >> 24) / 255.0f;
  pix::WithColourKernel(mode, weight, [&](const auto& kernel) {
    for (int row = s.top; row < s.bottom; ++row) {
      PixPixel* p = PixRow(*dest, row);
      for (int col = s.left; col < s.right; ++col) kernel(colour, p[col]);
    }
  });
}

// Ignores weight and mode. An empty span simply skips both loops, so no separate emptiness test is
// needed.
void PixMaskRect(PixBitmap* dest, int x, int y, int width, int height, PixPixel andMask, PixPixel orBits) {
  if (!HasPixels(dest)) return;
  const Span s = Clip(*dest, x, y, width, height);
  for (int row = s.top; row < s.bottom; ++row) {
    PixPixel* p = PixRow(*dest, row);
    for (int col = s.left; col < s.right; ++col) p[col] = (p[col] & andMask) | orBits;
  }
}
