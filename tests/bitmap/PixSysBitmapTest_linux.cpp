/*
 * On this platform PixSysBitmap has pixel memory but no device context.
 */
#include <gtest/gtest.h>

#include "PixSysBitmap.h"

TEST(PixSysBitmapPlatform, PlainMemoryWithoutDeviceContext) {
  PixSysBitmap b(5, 5);
  EXPECT_EQ(b.DeviceContext(), nullptr);
  EXPECT_NE(b.Bits(), nullptr);
}
