// The frame buffer is a top-down DIB section selected into its own DC: GDI
// drawing through DeviceContext lands in Bits, and BitBlt can copy from it.
#include <gtest/gtest.h>
#include <windows.h>

#include "PixSysBitmap.h"

TEST(PixSysBitmapPlatform, GdiDrawsIntoTheSectionTopDown) {
  PixSysBitmap b(6, 4);
  auto dc = static_cast<HDC>(b.DeviceContext());
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(b.Bits(), nullptr);
  for (int i = 0; i < b.RowSpan() * b.Height(); ++i) b.Bits()[i] = 0;
  SetPixel(dc, 2, 0, RGB(255, 0, 0));
  SetPixel(dc, 5, 3, RGB(0, 0, 255));
  GdiFlush();
  EXPECT_EQ(b.Bits()[2] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(b.Bits()[3 * b.RowSpan() + 5] & 0xFFFFFF, 0x0000FFu);

  // Resizing to a new section keeps the DC and selects the new section.
  EXPECT_TRUE(b.Resize(20, 10));
  EXPECT_EQ(b.DeviceContext(), dc);
  b.Bits()[9 * b.RowSpan() + 19] = 0x00123456u;
  PixSysBitmap copy(20, 10);
  ASSERT_TRUE(BitBlt(static_cast<HDC>(copy.DeviceContext()), 0, 0, 20, 10, dc, 0, 0, SRCCOPY));
  GdiFlush();
  EXPECT_EQ(copy.Bits()[9 * copy.RowSpan() + 19] & 0xFFFFFF, 0x123456u);
}
