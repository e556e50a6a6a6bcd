// Clipped 1:1 rectangle blits with blend modes.
#pragma once

#include "PixBitmap.h"

// 1.0 is the full effect; kernels use the integer w = weight x 256, truncated.
using PixBlendWeight = float;

// Blend mode: bits 0..7 select the operation, bits 8 and 16 are flags.
constexpr int PixModeCopy = 0;
constexpr int PixModeAdd = 1;
constexpr int PixModeDodge = 2;
constexpr int PixModeMultiply = 3;
constexpr int PixModeOverlay = 4;
constexpr int PixModeHsvAdjust = 5;
// 0xF0..0xFF: destination channel ((mode >> 2) & 3) takes source channel (mode & 3).
constexpr int PixModeChannelCopy = 0xF0;
constexpr int PixModeMask = 0xFF;
// Filtered sampling in the stretching and rotating blits.
constexpr int PixFlagFilter = 0x100;
// The weight of each pixel is scaled by that source pixel's alpha.
constexpr int PixFlagSourceAlpha = 0x10000;

constexpr int PixChannelCopyMode(int sourceChannel, int destChannel) {
  return PixModeChannelCopy | ((destChannel & 3) << 2) | (sourceChannel & 3);
}

// Integer rectangle; right and bottom exclusive.
struct PixRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Combines srcRect of src (the whole source when null) into dest with its top
// left corner at (dstX, dstY), clipped to both bitmaps. Draws nothing for an
// absent bitmap or pixel memory, a zero or NaN weight, an empty window or an
// operation byte of 6..0xEF. Mode bits outside 0x100FF are ignored.
void PixBlit(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, const PixRect* srcRect,
             PixBlendWeight weight, int mode);

// PixBlit of the source rectangle (srcX, srcY, width, height).
void PixBlitArea(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, int srcX, int srcY, int width,
                 int height, PixBlendWeight weight, int mode);

// Resizes dest to the source's size and copies the source into it.
void PixCopyBitmap(PixBitmap* dest, PixBitmap* src);
