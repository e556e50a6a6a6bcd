// Decoding PNG and JPEG images into bitmaps, from a library's resources, from
// memory or from files. Every loader answers the bitmap it filled, owned by
// the caller: the target when one is passed (resized to the image), else a new
// PixMemBitmap with row alignment 4. Null on any failure (missing or short
// data, damaged image, a target that cannot take the size); nothing is
// reported beyond libpng's own messages on the standard error stream.
// Pixels are 0xAARRGGBB, straight alpha; images without alpha are opaque.
// No state is kept between calls; any thread may decode.
#pragma once

#include "PixBitmap.h"

// Resource of type "PNG" with this id in module (see PixFindResource).
PixBitmap* PixLoadPngResource(void* module, int resourceId, PixBitmap* target);
// Any PNG (palette, grey, 16-bit, interlaced, tRNS included) from memory.
PixBitmap* PixDecodePngMemory(const void* data, int size, PixBitmap* target);
// Resource of type "JPG". Only 3- and 1-component images have pixels; others
// (CMYK) decode to transparent black. A truncated image ends as if complete.
PixBitmap* PixLoadJpegResource(void* module, int resourceId, PixBitmap* target);
PixBitmap* PixDecodeJpegMemory(const void* data, int size, PixBitmap* target);
// Paths are UTF-8.
PixBitmap* PixLoadPngFile(const char* path, PixBitmap* target);
PixBitmap* PixLoadJpegFile(const char* path, PixBitmap* target);

// One file format in the registry of file loaders.
struct PixImageLoader {
  // With checkExtension, answers null unless the path has this format's extension.
  PixBitmap* (*load)(const char* path, bool checkExtension, PixBitmap* target);
  // File-dialog filter: description and pattern, each ending in a zero byte,
  // then a second zero byte.
  const char* (*describe)();
  const PixImageLoader* next;
};

// The registered loaders: PNG, then JPEG.
const PixImageLoader* PixImageLoaderList();
