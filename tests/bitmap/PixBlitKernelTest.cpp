// Every blend kernel against its formula, one pixel at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PixBlit.h"
#include "PixMemBitmap.h"

namespace {

// Puts the same byte in all four channels; for example, 200 gives 0xC8C8C8C8.
PixPixel Splat(int v) { return static_cast<PixPixel>(v) * 0x01010101u; }
// Alpha goes in the top byte and blue in the lowest.
PixPixel Argb(int a, int r, int g, int b) {
  return static_cast<PixPixel>(a) << 24 | static_cast<PixPixel>(r) << 16 | static_cast<PixPixel>(g) << 8 |
         static_cast<PixPixel>(b);
}

// One source pixel blitted onto one destination pixel.
PixPixel BlitOne(PixPixel source, PixPixel destination, float weight, int mode) {
  // With 1 × 1 bitmaps, clipping never cuts anything and only the kernel acts.
  PixMemBitmap src(1, 1, 4), dst(1, 1, 4);
  src.Bits()[0] = source;
  dst.Bits()[0] = destination;
  PixBlit(&dst, &src, 0, 0, nullptr, weight, mode);
  return dst.Bits()[0];
}

// The kernels written out channel by channel, as the mode table states them.
int Clamp(int v) { return std::clamp(v, 0, 255); }
// At w = 64 (weight 0.25), source 200 over 100 gives 200 + (−100) × 192 / 256 = 125; the division
// truncates toward zero.
int Copy(int s, int d, int w) { return s + (d - s) * (256 - w) / 256; }
int Add(int s, int d, int w) { return Clamp(d + s * w / 256); }
// Once s × w / 256 reaches 255, q drops to 1 or below. The destination is then multiplied by 256
// instead of divided by q, which clamps any nonzero channel to 255.
int Dodge(int s, int d, int w) {
  const int q = 256 - s * w / 256;
  return q > 1 ? Clamp(d * 256 / q) : Clamp(d * 256);
}
// At weight 0.25: (12800 + 49152) × 100 / 65536 = 94.
int Multiply(int s, int d, int w) { return (s * w + (256 - w) * 256) * d / 65536; }
// At weight 0.25, 200 over 100 gives t = 37376, and then (−4608 × 100 / 256 + 37376) × 100 / 32768
// = 108.
int Overlay(int s, int d, int w) {
  const int t = s * w + (256 - w) * 128;
  return Clamp(((32768 - t) * d / 256 + t) * d / 32768);
}

// Only bits 0x100FF pick the kernel: the low byte names the operation, and 0x10000 scales the
// weight by source alpha.
PixPixel Expected(int mode, float weight, PixPixel s, PixPixel d) {
  auto ch = [](PixPixel p, int c) { return static_cast<int>(p >> (8 * c) & 0xFF); };
  auto each = [&](auto f) {
    PixPixel out = 0;
    for (int c = 0; c < 4; ++c) out |= static_cast<PixPixel>(f(ch(s, c), ch(d, c), c) & 0xFF) << (8 * c);
    return out;
  };
  // Zero weight returns the destination before the mode is looked at.
  if (weight == 0.0f) return d;
  const int sa = ch(s, 3);
  const int selected = mode & 0x100FF;
  if (selected == 0 && weight == 1.0f) return s;
  // Halving each byte before adding keeps the sum within one byte, so no carry crosses into the
  // next channel.
  if (selected == 0 && weight == 0.5f) return each([](int sc, int dc, int) { return (sc >> 1) + (dc >> 1); });
  // The conversion truncates: 0.999 gives 255 and 0.75 gives 192.
  const int w = static_cast<int>(weight * 256);
  // Source alpha 200 at w = 64 gives 201 × 64 / 256 = 50; add then gives 100 + 200 × 50 / 256 =
  // 139.
  const int k = (sa + 1) * w / 256;
  switch (selected) {
    case 0:
      // Negative weights draw nothing.
      if (w <= 0) return d;
      return each([w](int sc, int dc, int) { return Copy(sc, dc, w); });
    case 0x10000:
      if (sa == 0) return d;
      // At full weight, colours keep (255 − sa) / 256 of the gap, and alpha blends from sa + 1,
      // capped at 255. So alpha 255 copies the source outright.
      if (w == 256) {
        return each([sa](int sc, int dc, int c) {
          if (c < 3) return sc + (dc - sc) * (255 - sa) / 256;
          return std::min(255, (sa + 1) + (dc - (sa + 1)) * (255 - sa) / 256);
        });
      }
      // Below full weight, one factor, (sa + 1) × w / 256, serves all four channels.
      return each([sa, w](int sc, int dc, int) { return sc + (dc - sc) * (256 - (sa + 1) * w / 256) / 256; });
    case 1: return each([w](int sc, int dc, int) { return Add(sc, dc, w); });
    case 2: return each([w](int sc, int dc, int) { return Dodge(sc, dc, w); });
    case 3: return each([w](int sc, int dc, int) { return Multiply(sc, dc, w); });
    case 4: return each([w](int sc, int dc, int) { return Overlay(sc, dc, w); });
    // Alpha 0 still gives k = w / 256, which is 1 at full weight. So add and multiply return the
    // destination outright, while dodge and overlay still run their formulas.
    case 0x10001: return sa == 0 ? d : each([k](int sc, int dc, int) { return Add(sc, dc, k); });
    case 0x10002: return each([k](int sc, int dc, int) { return Dodge(sc, dc, k); });
    case 0x10003: return sa == 0 ? d : each([k](int sc, int dc, int) { return Multiply(sc, dc, k); });
    case 0x10004: return each([k](int sc, int dc, int) { return Overlay(sc, dc, k); });
    // Any other operation draws nothing.
    default: return d;
  }
}

}  // namespace

TEST(PixBlitKernel, EveryModeFollowsItsFormula) {
  const int modes[] = {0, 1, 2, 3, 4, 0x10000, 0x10001, 0x10002, 0x10003, 0x10004};
  // Weight 0.999 gives w = 255, which takes it past the weight-1 and weight-0.5 shortcuts.
  const float weights[] = {1.0f, 0.5f, 0.25f, 0.0f, 0.75f, 0.999f};
  const int alphas[] = {0, 128, 255};
  const PixPixel colours[] = {Argb(0, 255, 64, 1), Argb(77, 0, 128, 200), Argb(255, 255, 255, 255),
                              Argb(200, 17, 0, 99)};
  for (int mode : modes) {
    for (float weight : weights) {
      for (int alpha : alphas) {
        for (PixPixel colour : colours) {
          for (PixPixel dest : colours) {
            // Each test alpha replaces the colour's alpha byte; the colour bytes are kept.
            const PixPixel source = (colour & 0x00FFFFFFu) | static_cast<PixPixel>(alpha) << 24;
            char where[96];
            std::snprintf(where, sizeof where, "mode %#x weight %g source %08x dest %08x", mode, weight, source,
                          dest);
            EXPECT_EQ(BlitOne(source, dest, weight, mode), Expected(mode, weight, source, dest)) << where;
          }
        }
      }
    }
  }
}

// Channel values worked by hand: source 200 over destination 100 in all four
// channels (source alpha 200 where the mode reads it).
TEST(PixBlitKernel, WorkedNumbers) {
  struct Case {
    int mode;
    float weight;
    int expected;
  };
  // Source alpha at 0.25 gives a factor of 201 × 64 / 256 = 50, so the copy is 200 + (−100) × 206
  // / 256 = 120. Multiply at full weight gives 200 × 256 × 100 / 65536 = 78.
  const Case cases[] = {
      {PixModeCopy, 0.25f, 125},      {PixModeAdd, 0.25f, 150},       {PixModeDodge, 0.25f, 124},
      {PixModeMultiply, 0.25f, 94},   {PixModeOverlay, 0.25f, 108},   {PixFlagSourceAlpha, 0.25f, 120},
      {0x10001, 0.25f, 139},          {0x10002, 0.25f, 117},          {0x10003, 0.25f, 95},
      {0x10004, 0.25f, 106},          {PixModeAdd, 1.0f, 255},        {PixModeDodge, 1.0f, 255},
      {PixModeMultiply, 1.0f, 78},    {PixModeOverlay, 1.0f, 134},    {PixModeCopy, 0.5f, 150},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlitOne(Splat(200), Splat(100), c.weight, c.mode), Splat(c.expected))
        << "mode " << c.mode << " weight " << c.weight;
  }
  // Source-alpha copy at full weight: colour 200 + (100 - 200) x 55 / 256 = 179;
  // alpha 201 + (100 - 201) x 55 / 256 = 180.
  EXPECT_EQ(BlitOne(Splat(200), Splat(100), 1.0f, PixFlagSourceAlpha), Argb(180, 179, 179, 179));
}

TEST(PixBlitKernel, SourceAlphaCopyAtFullWeight) {
  const PixPixel dest = Argb(37, 0, 90, 255);
  // Alpha 0 leaves the destination, and alpha 255 copies the source whole.
  EXPECT_EQ(BlitOne(Argb(0, 255, 255, 255), dest, 1.0f, PixFlagSourceAlpha), dest);
  EXPECT_EQ(BlitOne(Argb(255, 1, 2, 3), dest, 1.0f, PixFlagSourceAlpha), Argb(255, 1, 2, 3));
  // Alpha 128, source 255 over 0: 255 + (0 - 255) x 127 / 256 = 129.
  EXPECT_EQ(BlitOne(Argb(128, 255, 255, 255), Argb(0, 0, 0, 0), 1.0f, PixFlagSourceAlpha) & 0xFFFFFF, 0x818181u);
}

TEST(PixBlitKernel, CopyFastPaths) {
  const PixPixel s = 0xFF8001FEu, d = 0x01FF7F03u;
  EXPECT_EQ(BlitOne(s, d, 1.0f, PixModeCopy), s);
  EXPECT_EQ(BlitOne(s, d, 0.5f, PixModeCopy), 0x7FBF3F80u);  // (s >> 1) + (d >> 1) per byte
  // Negative and NaN weights leave the destination unchanged.
  EXPECT_EQ(BlitOne(s, d, -0.5f, PixModeCopy), d);
  EXPECT_EQ(BlitOne(s, d, std::nanf(""), PixModeCopy), d);
  // Only bits 0x100FF count: the filter flag and higher bits change nothing.
  EXPECT_EQ(BlitOne(s, d, 1.0f, PixFlagFilter | 0x40000), s);
}

TEST(PixBlitKernel, UnknownOperationsDrawNothing) {
  // These low bytes name no operation, alone or with the source-alpha bit, so the destination must
  // stay unchanged.
  for (int mode : {6, 0x7F, 0xEF, 0x10006, 0x100EF}) {
    EXPECT_EQ(BlitOne(0xFFFFFFFFu, 0x12345678u, 1.0f, mode), 0x12345678u) << mode;
  }
}

TEST(PixBlitKernel, ChannelCopyMovesOneByte) {
  const PixPixel s = 0x44332211u, d = 0xDDCCBBAAu;  // bytes B, G, R, A = 11 22 33 44 / AA BB CC DD
  // Byte 0 of the source (0x11) replaces byte 3 of the destination.
  EXPECT_EQ(BlitOne(s, d, 1.0f, PixChannelCopyMode(0, 3)), 0x11CCBBAAu);
  // A small or negative weight still moves the whole byte, and the source-alpha flag changes
  // nothing; only weight 0 leaves the destination.
  EXPECT_EQ(BlitOne(s, d, 0.01f, PixChannelCopyMode(2, 0)), 0xDDCCBB33u);
  EXPECT_EQ(BlitOne(s, d, -1.0f, PixChannelCopyMode(1, 1) | PixFlagSourceAlpha), 0xDDCC22AAu);
  EXPECT_EQ(BlitOne(s, d, 0.0f, PixChannelCopyMode(1, 1)), d);
}

// At source alpha 127 the shift scales by (127 + 1) / 256. That is half of the +64 red, a sixth of
// a turn, which makes red yellow.
TEST(PixBlitKernel, HsvAdjustShiftsHueSaturationAndValue) {
  const PixPixel red = Argb(90, 255, 0, 0);
  const PixPixel neutral = Argb(255, 128, 128, 128);
  // A source of 128 in each channel means no shift, and the destination alpha of 90 is kept in
  // every case.
  EXPECT_EQ(BlitOne(neutral, red, 1.0f, PixModeHsvAdjust), red);
  // +64 of source red at full weight turns the hue a third: red becomes green.
  EXPECT_EQ(BlitOne(Argb(255, 192, 128, 128), red, 1.0f, PixModeHsvAdjust), Argb(90, 0, 255, 0));
  // 64 below neutral turns the hue the other way, so red becomes blue.
  EXPECT_EQ(BlitOne(Argb(255, 64, 128, 128), red, 1.0f, PixModeHsvAdjust), Argb(90, 0, 0, 255));
  // Source blue moves the value, source green the saturation.
  EXPECT_EQ(BlitOne(Argb(255, 128, 128, 64), red, 1.0f, PixModeHsvAdjust), Argb(90, 127, 0, 0));
  // Green 0 drops the saturation to zero, which leaves the full value of 255 as white.
  EXPECT_EQ(BlitOne(Argb(255, 128, 0, 128), red, 1.0f, PixModeHsvAdjust), Argb(90, 255, 255, 255));
  // With source alpha the shift scales by (alpha + 1) / 256.
  EXPECT_EQ(BlitOne(Argb(127, 192, 128, 128), red, 1.0f, PixModeHsvAdjust | PixFlagSourceAlpha),
            Argb(90, 255, 255, 0));
}
