/*
 * Copies or blends a rectangle of one 32-bit bitmap onto another. PixBlit, PixBlitArea and
 * PixCopyBitmap all reach Blit, which clips the source window against both bitmaps in 64-bit
 * arithmetic. Clipping moves the destination origin when the source starts off-edge, and moves the
 * source origin when the destination does. The result is a BlitWindow whose row steps come from
 * PixRowStep, so bottom-up bitmaps walk backwards. A kernel chosen from mode and weight is then
 * applied pixel by pixel, or row by row for verbatim copies.
 */
#include "PixBlit.h"

#include <cmath>
#include <cstring>

#include "PixKernels.h"

namespace {

// The clipped source and destination windows of one blit.
struct BlitWindow {
  // Row steps are in pixels and are negative for bottom-up bitmaps.
  const PixPixel* src;
  std::intptr_t srcStep;
  PixPixel* dst;
  std::intptr_t dstStep;
  int columns;
  int rows;
};

template <class Kernel>
void BlitRows(const BlitWindow& win, const Kernel& kernel) {
  for (int y = 0; y < win.rows; ++y) {
    const PixPixel* s = win.src + y * win.srcStep;
    PixPixel* d = win.dst + y * win.dstStep;
    for (int x = 0; x < win.columns; ++x) kernel(s[x], d[x]);
  }
}

// Copies at full weight move whole rows.
void BlitRows(const BlitWindow& win, const pix::CopyVerbatim&) {
  for (int y = 0; y < win.rows; ++y) {
    std::memmove(win.dst + y * win.dstStep, win.src + y * win.srcStep, sizeof(PixPixel) * win.columns);
  }
}

// Source window (l, t, r, b) in source pixels; 64-bit so that no input overflows.
void Blit(PixBitmap* dest, PixBitmap* src, long long dstX, long long dstY, long long l, long long t,
          long long r, long long b, PixBlendWeight weight, int mode) {
  if (!dest || !src || weight == 0.0f || std::isnan(weight)) return;
  // Example: l = -3, dstX = 10 gives l = 0, dstX = 13, dropping the three columns outside the
  // source.
  if (l < 0) {
    dstX -= l;
    l = 0;
  }
  if (t < 0) {
    dstY -= t;
    t = 0;
  }
  if (r > src->Width()) r = src->Width();
  if (b > src->Height()) b = src->Height();
  // A negative destination start skips the same number of source columns instead.
  if (dstX < 0) {
    l -= dstX;
    dstX = 0;
  }
  if (dstY < 0) {
    t -= dstY;
    dstY = 0;
  }
  // Example: dest width 100, dstX 90, l 0, r 20 gives r = 10.
  if (r - l + dstX > dest->Width()) r = dest->Width() + l - dstX;
  if (b - t + dstY > dest->Height()) b = dest->Height() + t - dstY;
  // Also catches a caller's rectangle with right ≤ left or bottom ≤ top.
  if (r <= l || b <= t) return;
  if (!dest->Bits() || !src->Bits()) return;

  // After clipping, t and dstY lie inside their bitmaps' heights, so the int casts keep their
  // values.
  const BlitWindow win{PixRow(*src, static_cast<int>(t)) + l,
                       PixRowStep(*src),
                       PixRow(*dest, static_cast<int>(dstY)) + dstX,
                       PixRowStep(*dest),
                       static_cast<int>(r - l),
                       static_cast<int>(b - t)};
  pix::WithKernel(mode, weight, [&win](const auto& kernel) { BlitRows(win, kernel); });
}

}  // namespace

void PixBlit(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, const PixRect* srcRect,
             PixBlendWeight weight, int mode) {
  // Checked here because src->Width() is read below; a null dest is caught in Blit.
  if (!src) return;
  if (srcRect) {
    Blit(dest, src, dstX, dstY, srcRect->left, srcRect->top, srcRect->right, srcRect->bottom, weight, mode);
  } else {
    Blit(dest, src, dstX, dstY, 0, 0, src->Width(), src->Height(), weight, mode);
  }
}

void PixBlitArea(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, int srcX, int srcY, int width,
                 int height, PixBlendWeight weight, int mode) {
  // Right and bottom are summed in 64 bits so srcX + width cannot overflow int.
  Blit(dest, src, dstX, dstY, srcX, srcY, static_cast<long long>(srcX) + width,
       static_cast<long long>(srcY) + height, weight, mode);
}

void PixCopyBitmap(PixBitmap* dest, PixBitmap* src) {
  if (!dest || !src) return;
  // Sizes dest to src first so the copy at (0, 0) covers it; the blit still clips to whatever size
  // dest ends up with.
  dest->Resize(src->Width(), src->Height());
  PixBlit(dest, src, 0, 0, nullptr, 1.0f, PixModeCopy);
}
