// Where a blit lands: clipping at every edge of source and destination.
#include <gtest/gtest.h>

#include <vector>

#include "PixBlit.h"
#include "PixMemBitmap.h"

namespace {

// This is the destination's fill value; every pixel outside the expected window must still hold it
// after the blit.
constexpr PixPixel kUntouched = 0x12345678u;

// Each source pixel names its own position.
PixPixel At(int x, int y) { return 0xFF000000u | static_cast<PixPixel>(x) << 8 | static_cast<PixPixel>(y); }

// Rows stored bottom-up, to check that blits address rows through IsFlipped.
class FlippedBitmap final : public PixBitmap {
 public:
  FlippedBitmap(int width, int height) : mWidth(width), mHeight(height), mPixels(width * height) {}
  PixPixel* Bits() override { return mPixels.data(); }
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  int RowSpan() const override { return mWidth; }
  // Rows are stored bottom-up, so with height 2, image row 0 sits at stored row 1.
  bool IsFlipped() const override { return true; }
  bool Resize(int, int) override { return false; }
  // Reads by stored row, bypassing PixRow, so a test can see the physical layout.
  PixPixel Stored(int x, int storedRow) const { return mPixels[storedRow * mWidth + x]; }

 private:
  int mWidth, mHeight;
  std::vector<PixPixel> mPixels;
};

// Writes through PixRow, so a flipped bitmap gets the pattern in image order.
void Fill(PixBitmap& b, bool pattern) {
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) PixRow(b, y)[x] = pattern ? At(x, y) : kUntouched;
  }
}

// dstX and dstY say where the source origin lands, or where the rect's left and top land when
// hasRect is set. The rect is left, top, right, bottom, with right and bottom exclusive, so {3, 1,
// 6, 3} is 3 × 2 pixels.
struct Placement {
  const char* name;
  int dstX, dstY;
  bool hasRect;
  PixRect rect;
  // Destination window that must change, and the source pixel at its corner.
  int left, top, right, bottom, srcX, srcY;
};

class PixBlitClip : public testing::TestWithParam<Placement> {};

TEST_P(PixBlitClip, CopiesExactlyTheClippedWindow) {
  const Placement& p = GetParam();
  // The source is 10 × 6 and the destination 8 × 5, so most placements are cut by the
  // destination's edges.
  PixMemBitmap src(10, 6, 4), dst(8, 5, 4);
  Fill(src, true);
  Fill(dst, false);
  PixBlit(&dst, &src, p.dstX, p.dstY, p.hasRect ? &p.rect : nullptr, 1.0f, PixModeCopy);
  for (int y = 0; y < dst.Height(); ++y) {
    for (int x = 0; x < dst.Width(); ++x) {
      const bool inside = x >= p.left && x < p.right && y >= p.top && y < p.bottom;
      // Inside the window, the source pixel is the corner source pixel plus the offset from the
      // window's corner.
      const PixPixel want = inside ? At(p.srcX + x - p.left, p.srcY + y - p.top) : kUntouched;
      EXPECT_EQ(PixRow(dst, y)[x], want) << "at " << x << "," << y;
    }
  }
}

// Take BothOffsetsNegative: rect columns 1..5 and rows 1..5 land at x −2..2 and y −3..1. Only x
// 0..2 and y 0..1 survive, and they read from source (3, 4). When a rect reaches left of or above
// 0, the cut-off part shifts the destination instead: by 3 and 1 in the negative-rect case.
// FarAway places coordinates near the int limits, so clipping must not wrap round into a window.
INSTANTIATE_TEST_SUITE_P(
    Edges, PixBlitClip,
    testing::Values(
        Placement{"WholeSourceCutAtRightAndBottom", 0, 0, false, {}, 0, 0, 8, 5, 0, 0},
        Placement{"LeftOfDestination", -5, 1, false, {}, 0, 1, 5, 5, 5, 0},
        Placement{"AboveDestination", 2, -4, false, {}, 2, 0, 8, 2, 0, 4},
        Placement{"RectInside", 1, 2, true, {3, 1, 6, 3}, 1, 2, 4, 4, 3, 1},
        Placement{"RectLeftAndTopNegativeShiftDestination", 0, 0, true, {-3, -1, 2, 2}, 3, 1, 5, 3, 0, 0},
        Placement{"RectPastSourceEdges", 0, 0, true, {7, 4, 20, 20}, 0, 0, 3, 2, 7, 4},
        Placement{"BothOffsetsNegative", -2, -3, true, {1, 1, 6, 6}, 0, 0, 3, 2, 3, 4},
        Placement{"PastRightEdge", 8, 0, false, {}, 0, 0, 0, 0, 0, 0},
        Placement{"PastBottomEdge", 0, 5, false, {}, 0, 0, 0, 0, 0, 0},
        Placement{"EmptyRect", 0, 0, true, {4, 2, 4, 5}, 0, 0, 0, 0, 0, 0},
        Placement{"InvertedRect", 0, 0, true, {5, 2, 3, 4}, 0, 0, 0, 0, 0, 0},
        Placement{"FarAway", 2000000000, -2000000000, true, {-2000000000, 0, 2000000000, 6}, 0, 0, 0, 0, 0, 0}),
    [](const testing::TestParamInfo<Placement>& param) { return param.param.name; });

}  // namespace

// After the bitmaps come the destination x and y, then the source x and y, then a 5 × 5 size.
// Starting at (6, 4), only a 2 × 1 window fits in the 8 × 5 destination.
TEST(PixBlit, AreaFormTakesAPositionAndSize) {
  PixMemBitmap src(10, 6, 4), dst(8, 5, 4);
  Fill(src, true);
  Fill(dst, false);
  PixBlitArea(&dst, &src, 6, 4, 2, 3, 5, 5, 1.0f, PixModeCopy);
  EXPECT_EQ(PixRow(dst, 4)[6], At(2, 3));
  EXPECT_EQ(PixRow(dst, 4)[7], At(3, 3));
  EXPECT_EQ(PixRow(dst, 3)[7], kUntouched);
}

TEST(PixBlit, MissingBitmapsOrPixelsDrawNothing) {
  PixMemBitmap src(4, 4, 4), dst(4, 4, 4), empty;
  Fill(src, true);
  Fill(dst, false);
  PixBlit(&dst, nullptr, 0, 0, nullptr, 1.0f, PixModeCopy);
  PixBlit(nullptr, &src, 0, 0, nullptr, 1.0f, PixModeCopy);
  PixBlit(&dst, &empty, 0, 0, nullptr, 1.0f, PixModeCopy);
  PixBlit(&empty, &src, 0, 0, nullptr, 1.0f, PixModeCopy);
  // Weight 0 draws nothing, even in add mode.
  PixBlit(&dst, &src, 0, 0, nullptr, 0.0f, PixModeAdd);
  EXPECT_EQ(PixRow(dst, 0)[0], kUntouched);
}

TEST(PixBlit, FlippedBitmapsAreAddressedTopDown) {
  FlippedBitmap src(3, 2), dst(3, 2);
  Fill(src, true);
  EXPECT_EQ(src.Stored(1, 1), At(1, 0));  // row 0 is stored last
  PixMemBitmap plain(3, 2, 4);
  Fill(plain, false);
  PixBlitArea(&plain, &src, 0, 0, 0, 1, 3, 1, 1.0f, PixModeCopy);
  EXPECT_EQ(PixRow(plain, 0)[2], At(2, 1));
  // Weight 0.999 gives w = 255, so a copy channel is s + (0 − s) × 1 / 256 over the zero-filled
  // destination. That truncates to s exactly, without going through the weight-1 shortcut.
  PixBlit(&dst, &plain, 0, 1, nullptr, 0.999f, PixModeCopy);  // per-pixel kernel path
  // Destination image row 1 is stored row 0.
  EXPECT_EQ(dst.Stored(2, 0), At(2, 1));
}
