// Size and allocation rules of the two bitmap classes.
#include <gtest/gtest.h>

#include <cstdint>

#include "PixMemBitmap.h"
#include "PixSysBitmap.h"

// RowSpan is counted in pixels, and each case pins the span for one alignment: 0 and 1 leave width
// 7 alone, 4 and 6 both take it to 8, and 16 and 64 both take width 17 to 32.
TEST(PixMemBitmap, RowAlignment) {
  struct Case {
    int alignment, width, span;
  };
  for (const Case& c : {Case{0, 7, 7}, Case{1, 7, 7}, Case{4, 7, 8}, Case{4, 8, 8}, Case{6, 7, 8}, Case{16, 17, 32},
                        Case{64, 17, 32}}) {
    PixMemBitmap b(c.width, 2, c.alignment);
    EXPECT_EQ(b.RowSpan(), c.span) << "alignment " << c.alignment;
  }
}

TEST(PixMemBitmap, GrowsWithHeadroomAndNeverShrinks) {
  PixMemBitmap b(7, 3, 4);
  ASSERT_NE(b.Bits(), nullptr);
  // The pixel buffer must start on a 64-byte boundary.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.Bits()) % 64, 0u);
  EXPECT_EQ(b.RowSpan(), 8);
  // A span of 8 pixels × 3 rows × 4 bytes gives 96.
  EXPECT_EQ(b.CapacityBytes(), 96);

  // Resize returns false when nothing changes and true otherwise.
  EXPECT_FALSE(b.Resize(7, 3));
  EXPECT_TRUE(b.Resize(7, 4));
  // Four rows need 128 bytes, and the new buffer takes 32 bytes more than that.
  EXPECT_EQ(b.CapacityBytes(), 128 + 32);
  EXPECT_TRUE(b.Resize(7, 5));  // 160 bytes: fits the headroom
  EXPECT_EQ(b.CapacityBytes(), 160);
  PixPixel* bits = b.Bits();
  // Shrinking returns true but keeps the same buffer and capacity.
  EXPECT_TRUE(b.Resize(2, 2));
  EXPECT_EQ(b.Bits(), bits);
  EXPECT_EQ(b.CapacityBytes(), 160);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 2);
}

TEST(PixMemBitmap, EmptySizesReleaseThePixels) {
  PixMemBitmap b(5, 5, 4);
  // A zero dimension frees the pixels and zeroes both dimensions, including the height of 10.
  EXPECT_TRUE(b.Resize(0, 10));
  EXPECT_EQ(b.Bits(), nullptr);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_EQ(b.CapacityBytes(), 0);

  PixMemBitmap none;
  EXPECT_EQ(none.Bits(), nullptr);
  // The bitmap is already empty, so 0 × 0 is no change and Resize returns false.
  EXPECT_FALSE(none.Resize(0, 0));
}

TEST(PixMemBitmap, SizesBeyondInt32BytesFailLikeAllocation) {
  // 50000 × 50000 × 4 bytes is about 10^10, which is past int32. Negative sizes end the same way:
  // Resize returns true and the bitmap is left empty.
  for (auto size : {std::pair<int, int>{50000, 50000}, {-4, -4}, {-3, 5}}) {
    PixMemBitmap b(8, 8, 4);
    EXPECT_TRUE(b.Resize(size.first, size.second));
    EXPECT_EQ(b.Bits(), nullptr);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
  }
}

TEST(PixSysBitmap, RoundsItsWidthAndKeepsItsAllocation) {
  PixSysBitmap b(801, 400);
  ASSERT_NE(b.Bits(), nullptr);
  // The span rounds 801 up to 804. Further down, 3 goes to 4 and 900 stays 900.
  EXPECT_EQ(b.RowSpan(), 804);
  EXPECT_FALSE(b.IsFlipped());
  // Offset 804 × 399 + 800 is the last pixel of the last row, so all 400 rows must be allocated at
  // full span.
  b.Bits()[804 * 399 + 800] = 0xCAFEF00Du;  // the last pixel is writable

  PixPixel* bits = b.Bits();
  EXPECT_FALSE(b.Resize(801, 400));
  // A smaller size keeps the buffer and its span of 804; only the reported size changes.
  EXPECT_TRUE(b.Resize(700, 300));
  EXPECT_EQ(b.Bits(), bits);
  EXPECT_EQ(b.RowSpan(), 804);
  EXPECT_EQ(b.Width(), 700);
  EXPECT_TRUE(b.Resize(801, 400));
  EXPECT_EQ(b.Bits(), bits);

  // 900 no longer fits in the span of 804, so the buffer is replaced.
  EXPECT_TRUE(b.Resize(900, 400));
  EXPECT_EQ(b.RowSpan(), 900);
  ASSERT_NE(b.Bits(), nullptr);
  b.Bits()[900 * 400 - 1] = 1;
}

TEST(PixSysBitmap, EmptyAndFailedSizesHoldNoPixels) {
  PixSysBitmap b(10, 10);
  // Unlike PixMemBitmap, a zero size returns false here, yet the pixels are still gone.
  EXPECT_FALSE(b.Resize(0, 10));
  EXPECT_EQ(b.Bits(), nullptr);
  EXPECT_TRUE(b.Resize(3, 3));
  EXPECT_EQ(b.RowSpan(), 4);
  ASSERT_NE(b.Bits(), nullptr);

  // Resize returns true as for any changed size, but the bitmap holds nothing; a later normal size
  // allocates again.
  EXPECT_TRUE(b.Resize(60000, 60000));  // more than an int32 byte count
  EXPECT_EQ(b.Bits(), nullptr);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_TRUE(b.Resize(2, 2));
  EXPECT_NE(b.Bits(), nullptr);
}
