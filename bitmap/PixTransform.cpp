// Stretched and rotated blits, sampled in 16.16 fixed point.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PixDraw.h"
#include "PixKernels.h"

namespace {

constexpr long long kOne = 1 << 16;

// Coordinates far beyond any bitmap are refused rather than overflow.
bool Usable(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e7f; }

long long Fixed(double v) { return std::llround(v * kOne); }
int FloorFixed(long long v) { return static_cast<int>(v >> 16); }  // arithmetic shift: floor

// The part of a source bitmap that samples may come from (right and bottom exclusive).
class SourceRegion {
 public:
  SourceRegion(PixBitmap& src, double left, double top, double right, double bottom)
      : mRow0(PixRow(src, 0)),
        mStep(PixRowStep(src)),
        mLeft(static_cast<int>(std::max(0.0, std::floor(left)))),
        mTop(static_cast<int>(std::max(0.0, std::floor(top)))),
        mRight(static_cast<int>(std::min<double>(src.Width(), std::ceil(right)))),
        mBottom(static_cast<int>(std::min<double>(src.Height(), std::ceil(bottom)))) {}

  bool Empty() const { return mRight <= mLeft || mBottom <= mTop; }
  bool Contains(int x, int y) const { return x >= mLeft && x < mRight && y >= mTop && y < mBottom; }
  PixPixel At(int x, int y) const { return mRow0[y * mStep + x]; }
  PixPixel Clamped(int x, int y) const {
    return At(std::clamp(x, mLeft, mRight - 1), std::clamp(y, mTop, mBottom - 1));
  }

  // The point (u, v) in 16.16 source pixels; pixel k covers [k, k + 1).
  PixPixel Nearest(long long u, long long v) const { return Clamped(FloorFixed(u), FloorFixed(v)); }

  PixPixel Bilinear(long long u, long long v) const {
    u -= kOne / 2;
    v -= kOne / 2;
    const int x = FloorFixed(u), y = FloorFixed(v);
    const int fx = static_cast<int>((u >> 8) & 0xFF), fy = static_cast<int>((v >> 8) & 0xFF);
    const PixPixel top = Mix(Clamped(x, y), Clamped(x + 1, y), fx);
    const PixPixel bottom = Mix(Clamped(x, y + 1), Clamped(x + 1, y + 1), fx);
    return Mix(top, bottom, fy);
  }

  // Average of the pixels in [u, u + du) x [v, v + dv), at least one pixel.
  PixPixel Area(long long u, long long v, long long du, long long dv) const {
    const int x0 = FloorFixed(u), y0 = FloorFixed(v);
    const int x1 = std::max(x0 + 1, FloorFixed(u + du)), y1 = std::max(y0 + 1, FloorFixed(v + dv));
    long long sum[4] = {0, 0, 0, 0};
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const PixPixel p = Clamped(x, y);
        for (int c = 0; c < 4; ++c) sum[c] += pix::Channel(p, c);
      }
    }
    const long long count = static_cast<long long>(x1 - x0) * (y1 - y0);
    PixPixel out = 0;
    for (int c = 0; c < 4; ++c) out |= static_cast<PixPixel>(sum[c] / count) << (8 * c);
    return out;
  }

 private:
  static PixPixel Mix(PixPixel a, PixPixel b, int f) {
    return pix::EachChannel(a, b, [f](int ca, int cb) { return ca + (cb - ca) * f / 256; });
  }

  PixPixel* mRow0;
  std::intptr_t mStep;
  int mLeft, mTop, mRight, mBottom;
};

// Destination columns or rows [first, last) of a span of length n at offset o
// that lie inside 0..limit.
struct Range {
  int first, last;
};
Range Visible(long long offset, long long length, int limit) {
  return Range{static_cast<int>(std::clamp(-offset, 0LL, length)),
               static_cast<int>(std::clamp(limit - offset, 0LL, length))};
}

}  // namespace

void PixScaledBlit(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, int dstWidth, int dstHeight, float srcX,
                   float srcY, float srcWidth, float srcHeight, PixBlendWeight weight, int mode) {
  if (!dest || !src || !dest->Bits() || !src->Bits()) return;
  if (!Usable(srcX) || !Usable(srcY) || !Usable(srcWidth) || !Usable(srcHeight)) return;
  if (std::fabs(dstWidth - srcWidth) < 0.001f && std::fabs(dstHeight - srcHeight) < 0.001f) {
    const float x = std::round(srcX), y = std::round(srcY);
    if (!(mode & PixFlagFilter) || (std::fabs(srcX - x) <= 0.03f && std::fabs(srcY - y) <= 0.03f)) {
      PixBlitArea(dest, src, dstX, dstY, static_cast<int>(x), static_cast<int>(y), dstWidth, dstHeight, weight,
                  mode);
      return;
    }
  }
  const long long width = std::llabs(dstWidth), height = std::llabs(dstHeight);
  if (!width || !height || !(srcWidth > 0.0f) || !(srcHeight > 0.0f)) return;
  const SourceRegion region(*src, srcX, srcY, static_cast<double>(srcX) + srcWidth,
                            static_cast<double>(srcY) + srcHeight);
  if (region.Empty()) return;

  const long long left = dstWidth < 0 ? static_cast<long long>(dstX) + dstWidth : dstX;
  const long long top = dstHeight < 0 ? static_cast<long long>(dstY) + dstHeight : dstY;
  const Range cols = Visible(left, width, dest->Width()), rows = Visible(top, height, dest->Height());
  const long long du = Fixed(static_cast<double>(srcWidth) / width);
  const long long dv = Fixed(static_cast<double>(srcHeight) / height);
  const long long u0 = Fixed(srcX), v0 = Fixed(srcY);
  const bool filter = (mode & PixFlagFilter) != 0;
  const bool area = filter && srcWidth >= 1.7f * width && srcHeight >= 1.7f * height;

  pix::WithKernel(mode, weight, [&](const auto& kernel) {
    for (int j = rows.first; j < rows.last; ++j) {
      const long long v = v0 + (dstHeight < 0 ? height - 1 - j : j) * dv;
      PixPixel* d = PixRow(*dest, static_cast<int>(top + j));
      for (int i = cols.first; i < cols.last; ++i) {
        const long long u = u0 + (dstWidth < 0 ? width - 1 - i : i) * du;
        const PixPixel s = area     ? region.Area(u, v, du, dv)
                           : filter ? region.Bilinear(u + du / 2, v + dv / 2)
                                    : region.Nearest(u + du / 2, v + dv / 2);
        kernel(s, d[left + i]);
      }
    }
  });
}

void PixRotatedBlit(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, int dstWidth, int dstHeight, float srcX,
                    float srcY, float srcWidth, float srcHeight, float angle, bool clipToSource,
                    PixBlendWeight weight, int mode, float centreOffsetX, float centreOffsetY) {
  if (!dest || !src || !dest->Bits() || !src->Bits() || dstWidth <= 0 || dstHeight <= 0) return;
  for (float v : {srcX, srcY, srcWidth, srcHeight, angle, centreOffsetX, centreOffsetY}) {
    if (!Usable(v)) return;
  }
  if (!(srcWidth > 0.0f) || !(srcHeight > 0.0f)) return;
  const SourceRegion region = clipToSource ? SourceRegion(*src, srcX, srcY, static_cast<double>(srcX) + srcWidth,
                                                          static_cast<double>(srcY) + srcHeight)
                                           : SourceRegion(*src, 0, 0, src->Width(), src->Height());
  if (region.Empty()) return;

  // Destination pixel centres, scaled to source units and taken relative to
  // the pivot, turn back by the angle onto the source.
  const double sx = static_cast<double>(srcWidth) / dstWidth, sy = static_cast<double>(srcHeight) / dstHeight;
  const double c = std::cos(angle), s = std::sin(angle);
  const double pivotX = srcX + srcWidth / 2.0 + centreOffsetX, pivotY = srcY + srcHeight / 2.0 + centreOffsetY;
  const double relX = (0.5 - dstWidth / 2.0) * sx - centreOffsetX, relY = (0.5 - dstHeight / 2.0) * sy - centreOffsetY;
  const long long u0 = Fixed(pivotX + c * relX + s * relY), v0 = Fixed(pivotY - s * relX + c * relY);
  const long long duCol = Fixed(c * sx), dvCol = Fixed(-s * sx), duRow = Fixed(s * sy), dvRow = Fixed(c * sy);
  const Range cols = Visible(dstX, dstWidth, dest->Width()), rows = Visible(dstY, dstHeight, dest->Height());
  const bool filter = (mode & PixFlagFilter) != 0;

  pix::WithKernel(mode, weight, [&](const auto& kernel) {
    for (int j = rows.first; j < rows.last; ++j) {
      PixPixel* d = PixRow(*dest, dstY + j);
      for (int i = cols.first; i < cols.last; ++i) {
        const long long u = u0 + i * duCol + j * duRow, v = v0 + i * dvCol + j * dvRow;
        if (!region.Contains(FloorFixed(u), FloorFixed(v))) continue;
        kernel(filter ? region.Bilinear(u, v) : region.Nearest(u, v), d[dstX + i]);
      }
    }
  });
}
