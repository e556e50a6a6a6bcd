// The frame buffer as a DIB section selected into its own memory DC, so GDI
// can draw text into it and BitBlt can copy it to a window.
#include "PixSysBitmap.h"

#include <windows.h>

bool PixSysBitmap::OpenContext() {
  mDeviceContext = CreateCompatibleDC(nullptr);
  return mDeviceContext != nullptr;
}

void PixSysBitmap::CloseContext() {
  if (mDeviceContext) DeleteDC(static_cast<HDC>(mDeviceContext));
  mDeviceContext = nullptr;
}

PixPixel* PixSysBitmap::CreateSurface(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(static_cast<HDC>(mDeviceContext), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return nullptr;
  mSection = section;
  mPreviousSelection = SelectObject(static_cast<HDC>(mDeviceContext), section);
  return static_cast<PixPixel*>(bits);
}

void PixSysBitmap::DestroySurface() {
  if (mPreviousSelection) SelectObject(static_cast<HDC>(mDeviceContext), static_cast<HGDIOBJ>(mPreviousSelection));
  mPreviousSelection = nullptr;
  if (mSection) DeleteObject(static_cast<HGDIOBJ>(mSection));
  mSection = nullptr;
}
