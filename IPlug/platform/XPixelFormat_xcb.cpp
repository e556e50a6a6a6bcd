/*
 * Works out, from the connection setup and a visual, where each 8-bit channel sits in a 32-bit
 * server pixel and in which byte order, then converts surface pixels with that description.
 * ForVisual must succeed before Pack runs, since Pack relies on the shifts, opaque bits and byte
 * order it fills in.
 */
#include "XPixelFormat_xcb.h"

namespace {

// Position of an 8-bit contiguous mask, or -1.
int ShiftOf(uint32_t mask) {
  // Stopping at 24 keeps the 8-bit run inside 32 bits: 0x00FF0000 gives 16, while 0x0000FFFF,
  // being 16 bits wide, gives -1.
  for (int shift = 0; shift <= 24; ++shift)
    if (mask == (0xFFu << shift)) return shift;
  return -1;
}

// The first pixmap format listed for this depth decides; a depth with no entry gives false.
bool StoredIn32Bits(const xcb_setup_t* setup, int depth) {
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == depth) return it.data->bits_per_pixel == 32;
  return false;
}

}  // namespace

bool XPixelFormat::ForVisual(const xcb_setup_t* setup, const xcb_visualtype_t& visual, int depth,
                             XPixelFormat& out) {
  if (!setup || visual._class != XCB_VISUAL_CLASS_TRUE_COLOR || (depth != 24 && depth != 32) ||
      !StoredIn32Bits(setup, depth))
    return false;
  XPixelFormat f;
  f.depth = depth;
  f.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
  f.redShift = ShiftOf(visual.red_mask);
  f.greenShift = ShiftOf(visual.green_mask);
  f.blueShift = ShiftOf(visual.blue_mask);
  // A channel mask that is not one 8-bit run rejects the visual, and out stays untouched on every
  // false return.
  if (f.redShift < 0 || f.greenShift < 0 || f.blueShift < 0) return false;
  // With masks 0xFF0000, 0xFF00 and 0xFF, this is 0xFF000000.
  f.opaqueBits = ~(visual.red_mask | visual.green_mask | visual.blue_mask);
  out = f;
  return true;
}

void XPixelFormat::Pack(PixBitmap& surface, int x, int y, int width, int height, uint8_t* out) const {
  for (int row = 0; row < height; ++row) {
    const PixPixel* src = PixRow(surface, y + row) + x;
    for (int col = 0; col < width; ++col, out += 4) {
      const PixPixel p = src[col];
      // The surface alpha byte is dropped: with the masks above, 0x80123456 packs to 0xFF123456.
      const uint32_t v = (((p >> 16) & 0xFF) << redShift) | (((p >> 8) & 0xFF) << greenShift) |
                         ((p & 0xFF) << blueShift) | opaqueBits;
      // Byte order follows the setup: LSB-first writes 0x56, 0x34, 0x12, 0xFF for that pixel.
      if (msbFirst) {
        out[0] = static_cast<uint8_t>(v >> 24);
        out[1] = static_cast<uint8_t>(v >> 16);
        out[2] = static_cast<uint8_t>(v >> 8);
        out[3] = static_cast<uint8_t>(v);
      } else {
        out[0] = static_cast<uint8_t>(v);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v >> 16);
        out[3] = static_cast<uint8_t>(v >> 24);
      }
    }
  }
}
