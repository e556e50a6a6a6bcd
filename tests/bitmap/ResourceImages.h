// The embedded test images (tests/bitmap/img), as made by MakeResourceImages.
#pragma once

#include <png.h>

#include "TestImages.h"

inline EncodedImage PatternImage() { return MakePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}, 5, 3); }
inline EncodedImage MarkImage() { return MakePng({"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}, 2, 2); }
