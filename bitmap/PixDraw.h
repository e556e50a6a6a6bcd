// Drawing operations beyond the 1:1 blit: pixels, rectangles, stretched and
// rotated blits, lines and circles. All clip to the destination and draw
// nothing without a destination or its pixel memory; weight and mode are read
// as PixBlit reads them, and a weight that converts to 0 draws nothing.
// Coordinates are logical: row 0 is the top row however rows are stored.
#pragma once

#include "PixBlit.h"

// The pixel at (x, y); 0 outside the bitmap.
PixPixel PixGetPixel(PixBitmap* bitmap, int x, int y);

// Combines colour into one pixel, the colour's alpha standing in for the
// source alpha byte. Mode bits 0..7 only.
void PixPutPixel(PixBitmap* dest, int x, int y, PixPixel colour, PixBlendWeight weight, int mode);

// Combines colour into every pixel of the rectangle. With PixFlagSourceAlpha
// the weight is first scaled by the colour's alpha / 255.
void PixFillRect(PixBitmap* dest, int x, int y, int width, int height, PixPixel colour, PixBlendWeight weight,
                 int mode);

// Every pixel of the rectangle becomes (pixel & andMask) | orBits.
void PixMaskRect(PixBitmap* dest, int x, int y, int width, int height, PixPixel andMask, PixPixel orBits);

// Stretches the source rectangle over the destination rectangle (16.16 fixed
// point steps): nearest sampling, bilinear with PixFlagFilter, an area average
// with the filter when the source is at least 1.7 times larger both ways. A
// negative destination size mirrors. Matching sizes go to PixBlit at the
// rounded source position (with the filter only when that is within 0.03).
void PixScaledBlit(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, int dstWidth, int dstHeight,
                   float srcX, float srcY, float srcWidth, float srcHeight, PixBlendWeight weight, int mode);

// Fills the destination rectangle from the source rectangle turned by angle
// (radians, clockwise on screen) about its centre moved by the offsets;
// nearest or, with PixFlagFilter, bilinear sampling. Samples are confined to
// the source rectangle with clipToSource, else to the source bitmap;
// destination pixels whose sample falls outside are left alone.
void PixRotatedBlit(PixBitmap* dest, PixBitmap* src, int dstX, int dstY, int dstWidth, int dstHeight,
                    float srcX, float srcY, float srcWidth, float srcHeight, float angle, bool clipToSource,
                    PixBlendWeight weight, int mode, float centreOffsetX, float centreOffsetY);

// Lines and outlines use mode bits 0..7 only; with antiAlias, edge pixels are
// weighted by their coverage. Angles are radians from the +x axis, clockwise on
// screen (y grows downwards); the arc runs from the smaller to the larger.
void PixLine(PixBitmap* dest, int x1, int y1, int x2, int y2, PixPixel colour, PixBlendWeight weight, int mode,
             bool antiAlias);
void PixCircle(PixBitmap* dest, float centreX, float centreY, float radius, PixPixel colour, PixBlendWeight weight,
               int mode, bool antiAlias);
void PixArc(PixBitmap* dest, float centreX, float centreY, float radius, float startAngle, float endAngle,
            PixPixel colour, PixBlendWeight weight, int mode, bool antiAlias);
