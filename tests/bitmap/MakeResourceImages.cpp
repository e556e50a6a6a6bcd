// Writes the images that the resource tests embed (tests/bitmap/img); run
// from tests/bitmap after changing a pattern. The tests expect the pixels of
// the same calls.
#include "ResourceImages.h"
#include "TestImages.h"

int main() {
  WriteFileBytes("img/pattern.png", PatternImage().bytes);
  WriteFileBytes("img/quadrants.jpg", MakeJpeg(3).bytes);
  WriteFileBytes("img/mark.png", MarkImage().bytes);
  Bytes seven = PatternImage().bytes;
  seven.resize(7);
  WriteFileBytes("img/seven-bytes.bin", seven);
  return 0;
}
