// Encoders for test images: PNG and JPEG bytes made in memory with libpng
// and libjpeg, with the pixels a decoder must give back.
#pragma once

#include <string>
#include <vector>

#include "PixBitmap.h"

using Bytes = std::vector<unsigned char>;

struct PngKind {
  const char* name;
  int colourType;  // PNG_COLOR_TYPE_*
  int bitDepth;
  bool interlaced;
  bool transparency;  // a tRNS chunk
};

// An image of some kind with the pixels it must decode to, row by row.
struct EncodedImage {
  Bytes bytes;
  int width = 0;
  int height = 0;
  std::vector<PixPixel> pixels;
};

// A width x height pattern (9 x 7 unless given) in the given kind.
EncodedImage MakePng(const PngKind& kind, int width = 9, int height = 7);

// 16 x 16 in four solid 8 x 8 quadrants, so that lossy coding keeps each
// quadrant's colour within a few steps. components: 3 (RGB), 1 (grey) or 4 (CMYK).
EncodedImage MakeJpeg(int components);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
