// Per-pixel blend kernels and the rule that picks one for a mode and weight.
// Internal to the bitmap library. A kernel is called as k(source, dest) and
// updates dest in place; channel formulas work on bytes B, G, R, A alike.
#pragma once

#include <cmath>

#include "PixBlit.h"

namespace pix {

inline int Channel(PixPixel p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }
inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Applies f(sourceByte, destByte) to all four channels; keeps the low 8 bits.
template <class F>
inline PixPixel EachChannel(PixPixel s, PixPixel d, F f) {
  PixPixel out = 0;
  for (int c = 0; c < 4; ++c) out |= static_cast<PixPixel>(f(Channel(s, c), Channel(d, c)) & 0xFF) << (8 * c);
  return out;
}

// The channel formulas at integer weight w (256 = full).
inline int CopyChannel(int s, int d, int w) { return s + (d - s) * (256 - w) / 256; }
inline int AddChannel(int s, int d, int w) { return Clamp255(d + s * w / 256); }
inline int DodgeChannel(int s, int d, int w) {
  const int q = 256 - s * w / 256;
  return q > 1 ? Clamp255(d * 256 / q) : Clamp255(d * 256);
}
inline int MultiplyChannel(int s, int d, int w) { return (s * w + (256 - w) * 256) * d / 65536; }
inline int OverlayChannel(int s, int d, int w) {
  const int t = s * w + (256 - w) * 128;
  return Clamp255(((32768 - t) * d / 256 + t) * d / 32768);
}

// Hue (384 steps per turn), saturation and value of d shifted by s's red,
// green and blue around 128, scaled by w; d's alpha is kept.
PixPixel HsvAdjust(PixPixel s, PixPixel d, int w);

// Weights beyond +-16 are held there, keeping every formula inside int32.
inline int IntegerWeight(float weight) {
  constexpr float kLimit = 16.0f;
  if (weight > kLimit) weight = kLimit;
  if (weight < -kLimit) weight = -kLimit;
  return static_cast<int>(weight * 256.0f);
}

inline PixPixel Halves(PixPixel s, PixPixel d) { return ((s >> 1) & 0x7F7F7F7Fu) + ((d >> 1) & 0x7F7F7F7Fu); }
inline PixPixel Quarter(PixPixel p) { return (p >> 2) & 0x3F3F3F3Fu; }

struct CopyVerbatim {
  void operator()(PixPixel s, PixPixel& d) const { d = s; }
};
struct CopyHalf {
  void operator()(PixPixel s, PixPixel& d) const { d = Halves(s, d); }
};
struct CopyThreeQuarters {
  void operator()(PixPixel s, PixPixel& d) const { d = ((s >> 1) & 0x7F7F7F7Fu) + Quarter(s) + Quarter(d); }
};
struct CopyQuarter {
  void operator()(PixPixel s, PixPixel& d) const { d = Quarter(s) + ((d >> 1) & 0x7F7F7F7Fu) + Quarter(d); }
};
struct CopyWeighted {
  int w;
  void operator()(PixPixel s, PixPixel& d) const {
    d = EachChannel(s, d, [w = w](int sc, int dc) { return CopyChannel(sc, dc, w); });
  }
};

// The editor's kernel for images over the background: transparent source
// pixels are skipped, opaque ones replace the destination exactly.
struct SourceAlphaCopyFull {
  void operator()(PixPixel s, PixPixel& d) const {
    const int sa = static_cast<int>(s >> 24);
    if (sa == 0) return;
    if (sa == 255) {
      d = s;
      return;
    }
    PixPixel out = 0;
    for (int c = 0; c < 3; ++c) {
      const int sc = Channel(s, c);
      out |= static_cast<PixPixel>((sc + (Channel(d, c) - sc) * (255 - sa) / 256) & 0xFF) << (8 * c);
    }
    int alpha = (sa + 1) + (Channel(d, 3) - (sa + 1)) * (255 - sa) / 256;
    if (alpha > 255) alpha = 255;
    d = out | static_cast<PixPixel>(alpha & 0xFF) << 24;
  }
};

struct SourceAlphaCopy {
  int w;
  void operator()(PixPixel s, PixPixel& d) const {
    const int sa = static_cast<int>(s >> 24);
    if (sa == 0) return;
    const int k = 256 - (sa + 1) * w / 256;
    d = EachChannel(s, d, [k](int sc, int dc) { return sc + (dc - sc) * k / 256; });
  }
};

inline PixPixel BlendPixel(int op, PixPixel s, PixPixel d, int w) {
  switch (op) {
    case PixModeAdd: return EachChannel(s, d, [w](int sc, int dc) { return AddChannel(sc, dc, w); });
    case PixModeDodge: return EachChannel(s, d, [w](int sc, int dc) { return DodgeChannel(sc, dc, w); });
    case PixModeMultiply: return EachChannel(s, d, [w](int sc, int dc) { return MultiplyChannel(sc, dc, w); });
    case PixModeOverlay: return EachChannel(s, d, [w](int sc, int dc) { return OverlayChannel(sc, dc, w); });
    default: return HsvAdjust(s, d, w);
  }
}

// Operations 1..5 at a global weight.
template <int Op>
struct Blend {
  int w;
  void operator()(PixPixel s, PixPixel& d) const { d = BlendPixel(Op, s, d, w); }
};

// Operations 1..5 with the weight scaled by the source alpha. Add and multiply
// leave the destination alone under a transparent source; the others still
// apply their formula at the small weight (sa + 1) x w / 256.
template <int Op>
struct BlendSourceAlpha {
  int w;
  void operator()(PixPixel s, PixPixel& d) const {
    const int sa = static_cast<int>(s >> 24);
    if (sa == 0 && (Op == PixModeAdd || Op == PixModeMultiply)) return;
    d = BlendPixel(Op, s, d, (sa + 1) * w / 256);
  }
};

struct ChannelCopy {
  int sourceShift;
  int destShift;
  void operator()(PixPixel s, PixPixel& d) const {
    d = (d & ~(PixPixel{0xFF} << destShift)) | (((s >> sourceShift) & 0xFF) << destShift);
  }
};

// Calls draw(kernel) with the kernel that PixBlit's rules choose for this mode
// (bits 0x100FF, and the channel-copy range) and weight; not at all when the
// pair draws nothing. Decided once per operation, so each kernel gets a loop
// of its own.
template <class Draw>
void WithKernel(int mode, PixBlendWeight weight, Draw&& draw) {
  if (weight == 0.0f || std::isnan(weight)) return;
  if ((mode & PixModeMask) >= PixModeChannelCopy) {
    draw(ChannelCopy{8 * (mode & 3), 8 * ((mode >> 2) & 3)});
    return;
  }
  const int selected = mode & (PixFlagSourceAlpha | PixModeMask);
  if (selected == PixModeCopy && weight == 1.0f) return draw(CopyVerbatim{});
  if (selected == PixModeCopy && weight == 0.5f) return draw(CopyHalf{});
  const int w = IntegerWeight(weight);
  if (w == 0) return;
  switch (selected) {
    case PixModeCopy:
      if (w == 256) return draw(CopyVerbatim{});
      if (w > 0) draw(CopyWeighted{w});
      return;
    case PixFlagSourceAlpha:
      if (w == 256) return draw(SourceAlphaCopyFull{});
      return draw(SourceAlphaCopy{w});
    case PixModeAdd: return draw(Blend<PixModeAdd>{w});
    case PixModeDodge: return draw(Blend<PixModeDodge>{w});
    case PixModeMultiply: return draw(Blend<PixModeMultiply>{w});
    case PixModeOverlay: return draw(Blend<PixModeOverlay>{w});
    case PixModeHsvAdjust: return draw(Blend<PixModeHsvAdjust>{w});
    case PixFlagSourceAlpha | PixModeAdd: return draw(BlendSourceAlpha<PixModeAdd>{w});
    case PixFlagSourceAlpha | PixModeDodge: return draw(BlendSourceAlpha<PixModeDodge>{w});
    case PixFlagSourceAlpha | PixModeMultiply: return draw(BlendSourceAlpha<PixModeMultiply>{w});
    case PixFlagSourceAlpha | PixModeOverlay: return draw(BlendSourceAlpha<PixModeOverlay>{w});
    case PixFlagSourceAlpha | PixModeHsvAdjust: return draw(BlendSourceAlpha<PixModeHsvAdjust>{w});
    default: return;
  }
}

// The kernel choice for drawing a colour (pixels, fills, lines): operation
// bits only, and packed shortcuts for copies at 0.75 and 0.25 as well.
template <class Draw>
void WithColourKernel(int mode, PixBlendWeight weight, Draw&& draw) {
  if ((mode & PixModeMask) == PixModeCopy && weight == 0.75f) return draw(CopyThreeQuarters{});
  if ((mode & PixModeMask) == PixModeCopy && weight == 0.25f) return draw(CopyQuarter{});
  WithKernel(mode & PixModeMask, weight, draw);
}

}  // namespace pix
