// Lines, circles and arcs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "PixDraw.h"
#include "PixKernels.h"

namespace {

// Used only by the arc test, where a full turn is 2 * kPi.
constexpr double kPi = 3.14159265358979323846;

// Calls draw(plot) with plot(x, y, coverage 0..1) that combines the colour
// into one pixel: one kernel for the whole shape, or per pixel at the covered
// weight when anti-aliased. Points outside the bitmap are dropped.
template <class Draw>
void WithPlotter(PixBitmap* dest, PixPixel colour, PixBlendWeight weight, int mode, bool antiAlias, Draw&& draw) {
  // Nothing is drawn into a null bitmap or one without pixels, so callers need not check for a 0 x
  // 0 bitmap first.
  if (!dest || !dest->Bits()) return;
  const int width = dest->Width(), height = dest->Height();
  auto inside = [=](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
  if (antiAlias) {
    draw([&](int x, int y, double coverage) {
      // The weight is scaled by the coverage, so a pixel a quarter covered at weight 200 is
      // blended at 50, and each point goes through the per-pixel call.
      if (inside(x, y)) PixPutPixel(dest, x, y, colour, static_cast<float>(weight * coverage), mode);
    });
    return;
  }
  // Without anti-aliasing the coverage is ignored, so one kernel, chosen once from the masked mode
  // and the weight, serves every pixel of the shape.
  pix::WithColourKernel(mode & PixModeMask, weight, [&](const auto& kernel) {
    draw([&](int x, int y, double) {
      if (inside(x, y)) kernel(colour, PixRow(*dest, y)[x]);
    });
  });
}

// Cuts the segment to the box [lo, hi] (Liang-Barsky); false when it misses.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double loX, double loY, double hiX, double hiY) {
  // t0 and t1 bound the visible part as fractions of the segment, from 0 at the first end to 1 at
  // the second.
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - loX, hiX - x1, y1 - loY, hiY - y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: either wholly outside it (rejected) or it sets no limit.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // p < 0 means entering across this edge, so t can raise the start; p > 0 means leaving, so t
    // can lower the end. Example: x from -5 to 5 with loX -1 gives t = -4 / -10 = 0.4, which
    // becomes the new start at x = -1.
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  // Both ends are computed from the saved start, because x1 and y1 are overwritten first.
  const double sx = x1, sy = y1;
  x1 = sx + t0 * dx;
  y1 = sy + t0 * dy;
  x2 = sx + t1 * dx;
  y2 = sy + t1 * dy;
  return true;
}

template <class Plot>
void RasterLine(int x1, int y1, int x2, int y2, bool antiAlias, const Plot& plot) {
  // Integer Bresenham: error tracks both axes, so each step moves in x, in y or in both, and both
  // endpoints are plotted.
  if (!antiAlias) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      plot(x1, y1, 1.0);
      if (x1 == x2 && y1 == y2) return;
      const int e2 = 2 * error;
      // A step moves x when e2 >= dy and moves y when e2 <= dx; a diagonal line passes both tests
      // on every step.
      if (e2 >= dy) {
        error += dy;
        x1 += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y1 += sy;
      }
    }
  }
  // Wu: along the major axis, two pixels share each step by distance.
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  // Steep lines swap the axes, so the loop always walks the longer axis one pixel at a time; plot
  // swaps them back.
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  // Walking left to right lets a single loop run from x1 to x2.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // A single point has x2 == x1 here and gets gradient 0, so it is plotted once at full coverage.
  const double gradient = x2 == x1 ? 0.0 : static_cast<double>(y2 - y1) / (x2 - x1);
  for (int x = x1; x <= x2; ++x) {
    // Example: from (0, 0) to (4, 1) the gradient is 0.25; at x = 1, y = 0.25 gives rows 0 and 1
    // coverage 0.75 and 0.25.
    const double y = y1 + gradient * (x - x1);
    const int yi = static_cast<int>(std::floor(y));
    const double f = y - yi;
    if (steep) {
      plot(yi, x, 1.0 - f);
      plot(yi + 1, x, f);
    } else {
      plot(x, yi, 1.0 - f);
      plot(x, yi + 1, f);
    }
  }
}

// Visits the pixels within one pixel of the circle (pixel centres at integer
// coordinates) row by row, only over the two spans the ring can touch, and
// plots those that cover it and pass keep(dx, dy).
template <class Keep, class Plot>
void RasterRing(double cx, double cy, double radius, int width, int height, bool antiAlias, const Keep& keep,
                const Plot& plot) {
  // The !(radius >= 0.0) form also rejects a NaN radius; negative, NaN or infinite input draws
  // nothing.
  if (!(radius >= 0.0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return;
  // Only pixels within one pixel of the rim can get anti-aliased coverage 1 - off above zero, so
  // only the band between these radii is scanned.
  const double outer = radius + 1.0, inner = radius - 1.0;
  // Rows are limited to those the outer circle reaches, clamped to the bitmap.
  const int top = static_cast<int>(std::max(0.0, std::ceil(cy - outer)));
  const int bottom = static_cast<int>(std::min(height - 1.0, std::floor(cy + outer)));
  for (int y = top; y <= bottom; ++y) {
    const double dy = y - cy;
    // Half-width of the outer circle on this row; the max keeps rounding at the top and bottom
    // rows from taking the root of a negative value.
    const double reach = std::sqrt(std::max(0.0, outer * outer - dy * dy));
    // Half-width of the inner circle, or -1 when this row misses it and the whole chord is
    // scanned. Example: radius 10 on the centre row gives reach 11 and hole 9, so only the spans
    // from 11 to 9 pixels either side are visited.
    const double hole = inner > 0.0 && inner * inner > dy * dy ? std::sqrt(inner * inner - dy * dy) : -1.0;
    auto visit = [&](double from, double to) {
      const int a = static_cast<int>(std::max(0.0, std::ceil(from)));
      const int b = static_cast<int>(std::min(width - 1.0, std::floor(to)));
      for (int x = a; x <= b; ++x) {
        const double dx = x - cx;
        // Distance from the pixel centre to the rim.
        const double off = std::fabs(std::sqrt(dx * dx + dy * dy) - radius);
        if (!keep(dx, dy)) continue;
        if (antiAlias) {
          // Coverage falls linearly with distance: off 0.3 gives 0.7. Without anti-aliasing, only
          // pixels whose centres lie within half a pixel of the rim are plotted.
          if (off < 1.0) plot(x, y, 1.0 - off);
        } else if (off < 0.5) {
          plot(x, y, 1.0);
        }
      }
    };
    if (hole < 0.0) {
      visit(cx - reach, cx + reach);
    } else {
      visit(cx - reach, cx - hole);
      visit(cx + hole, cx + reach);
    }
  }
}

}  // namespace

// The segment is clipped to one pixel beyond each edge before rounding, so the raster loop never
// walks far outside the bitmap; points still outside are dropped by the plotter.
void PixLine(PixBitmap* dest, int x1, int y1, int x2, int y2, PixPixel colour, PixBlendWeight weight, int mode,
             bool antiAlias) {
  WithPlotter(dest, colour, weight, mode, antiAlias, [&](const auto& plot) {
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!ClipSegment(ax, ay, bx, by, -1.0, -1.0, dest->Width(), dest->Height())) return;
    RasterLine(static_cast<int>(std::lround(ax)), static_cast<int>(std::lround(ay)),
               static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)), antiAlias, plot);
  });
}

// Every angle is kept, so the whole ring is drawn.
void PixCircle(PixBitmap* dest, float centreX, float centreY, float radius, PixPixel colour, PixBlendWeight weight,
               int mode, bool antiAlias) {
  WithPlotter(dest, colour, weight, mode, antiAlias, [&](const auto& plot) {
    RasterRing(
        centreX, centreY, radius, dest->Width(), dest->Height(), antiAlias, [](double, double) { return true; },
        plot);
  });
}

void PixArc(PixBitmap* dest, float centreX, float centreY, float radius, float startAngle, float endAngle,
            PixPixel colour, PixBlendWeight weight, int mode, bool antiAlias) {
  // Angles are in radians and grow from +x towards +y, as atan2 of the pixel offset; reversed ends
  // are swapped so the arc runs from the smaller angle.
  double from = startAngle, to = endAngle;
  if (!std::isfinite(from) || !std::isfinite(to)) return;
  if (to < from) std::swap(from, to);
  const double sweep = to - from;
  auto onArc = [from, sweep](double dx, double dy) {
    // A sweep of a full turn or more draws the whole circle.
    if (sweep >= 2.0 * kPi) return true;
    // remainder brings the angle past the start into [-pi, pi], and negatives are lifted by a
    // turn. Example: start 3 pi / 2 and a pixel at angle 0 give remainder(-3 pi / 2) = pi / 2,
    // inside a sweep of pi.
    const double past = std::remainder(std::atan2(dy, dx) - from, 2.0 * kPi);
    return (past < 0.0 ? past + 2.0 * kPi : past) <= sweep;
  };
  WithPlotter(dest, colour, weight, mode, antiAlias, [&](const auto& plot) {
    RasterRing(centreX, centreY, radius, dest->Width(), dest->Height(), antiAlias, onArc, plot);
  });
}
