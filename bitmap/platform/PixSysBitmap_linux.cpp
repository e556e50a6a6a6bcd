// Without a window system's device context the frame buffer is plain memory.
#include "PixSysBitmap.h"

#include <cstdlib>

bool PixSysBitmap::OpenContext() { return true; }

void PixSysBitmap::CloseContext() {}

PixPixel* PixSysBitmap::CreateSurface(int width, int height) {
  mSection = std::malloc(static_cast<std::size_t>(width) * height * sizeof(PixPixel));
  return static_cast<PixPixel*>(mSection);
}

void PixSysBitmap::DestroySurface() {
  std::free(mSection);
  mSection = nullptr;
}
