/*
 * Implements the HSV-adjust blend. The destination's RGB is turned into integer hue, saturation
 * and value, shifted by amounts taken from the source's channels and the weight, clamped or
 * wrapped, and turned back with the destination's alpha kept. Hue counts 64 steps per sixth of a
 * turn, so one full turn is 384.
 */
#include "PixKernels.h"

namespace pix {
namespace {

constexpr int kSector = 64;  // hue steps per sixth of a turn
constexpr int kTurn = 6 * kSector;

struct Hsv {
  int h;  // 0 .. kTurn - 1, 0 = red
  int s;  // 0 .. 255
  int v;  // 0 .. 255
};

Hsv ToHsv(int r, int g, int b) {
  const int high = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int low = r < g ? (r < b ? r : b) : (g < b ? g : b);
  const int delta = high - low;
  // Saturation is the spread relative to the brightest channel; black (high 0) gets saturation 0
  // instead of a division by zero.
  Hsv out{0, high ? delta * 255 / high : 0, high};
  if (delta == 0) return out;
  if (high == r) {
    out.h = kSector * (g - b) / delta;
  } else if (high == g) {
    out.h = 2 * kSector + kSector * (b - r) / delta;
  } else {
    out.h = 4 * kSector + kSector * (r - g) / delta;
  }
  // The red sector gives a negative hue when blue exceeds green. For example, r 255, g 0, b 255
  // gives 64 × -255 / 255 = -64, which wraps to 320.
  if (out.h < 0) out.h += kTurn;
  return out;
}

PixPixel FromHsv(const Hsv& c, PixPixel alpha) {
  int r = c.v, g = c.v, b = c.v;
  if (c.s) {
    const int f = c.h % kSector;
    const int p = c.v * (255 - c.s) / 255;
    // f is the position within the sector; q falls and t rises across the sector.
    const int q = c.v * (255 - c.s * f / kSector) / 255;
    const int t = c.v * (255 - c.s * (kSector - f) / kSector) / 255;
    // h stays within 0..383, so the sector is 0..5, and the default case serves sector 5.
    switch (c.h / kSector) {
      case 0: r = c.v, g = t, b = p; break;
      case 1: r = q, g = c.v, b = p; break;
      case 2: r = p, g = c.v, b = t; break;
      case 3: r = p, g = q, b = c.v; break;
      case 4: r = t, g = p, b = c.v; break;
      default: r = c.v, g = p, b = q; break;
    }
  }
  return alpha | static_cast<PixPixel>(r) << 16 | static_cast<PixPixel>(g) << 8 | static_cast<PixPixel>(b);
}

}  // namespace

PixPixel HsvAdjust(PixPixel s, PixPixel d, int w) {
  // Each source channel is a signed shift about its midpoint; 64 steps of
  // source red at full weight turn the hue by a third.
  const int hueShift = (Channel(s, 2) - 128) * w / 128;
  const int saturationShift = (Channel(s, 1) - 128) * w / 128;
  const int valueShift = (Channel(s, 0) - 128) * w / 128;
  // Returning d unchanged avoids the small rounding loss of a round trip through HSV when nothing
  // shifts.
  if (!hueShift && !saturationShift && !valueShift) return d;

  Hsv c = ToHsv(Channel(d, 2), Channel(d, 1), Channel(d, 0));
  // The second modulo is needed because C++ % keeps the dividend's sign. For example, h 10 with
  // shift -50 gives -40, then 344.
  c.h = ((c.h + hueShift) % kTurn + kTurn) % kTurn;
  c.s = Clamp255(c.s + saturationShift);
  c.v = Clamp255(c.v + valueShift);
  return FromHsv(c, d & 0xFF000000u);
}

}  // namespace pix
