// How the X server wants a TrueColor pixel of the editor's window, and the
// conversion of the drawing surface's 0xAARRGGBB pixels into it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

#include "PixBitmap.h"

struct XPixelFormat {
  int depth = 0;  // 24 or 32
  bool msbFirst = false;
  int redShift = 0;
  int greenShift = 0;
  int blueShift = 0;
  uint32_t opaqueBits = 0;  // bits outside the colour masks, set so a depth-32 window is opaque

  // The format of a visual, when the layer can draw to it: TrueColor, depth
  // 24 or 32 stored in 32 bits per pixel, 8-bit channels. False otherwise.
  static bool ForVisual(const xcb_setup_t* setup, const xcb_visualtype_t& visual, int depth,
                        XPixelFormat& out);

  // Packs a width x height block of the surface at (x, y) into out, which
  // holds width x height 32-bit server pixels, rows top-down and unpadded.
  void Pack(PixBitmap& surface, int x, int y, int width, int height, uint8_t* out) const;
};
