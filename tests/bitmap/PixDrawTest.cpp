// The drawing operations beyond the 1:1 blit.
#include <gtest/gtest.h>

#include "PixDraw.h"
#include "PixMemBitmap.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr PixPixel kBlank = 0xFF000000u;
constexpr PixPixel kInk = 0xFFFFFFFFu;

// Mode 0 at weight 1 writes the value unchanged over the whole bitmap.
void Clear(PixBitmap& b, PixPixel value = kBlank) { PixFillRect(&b, 0, 0, b.Width(), b.Height(), value, 1.0f, 0); }
PixPixel Grey(int v) { return 0xFF000000u | static_cast<PixPixel>(v) * 0x010101u; }
// Returns a reference into the row, so tests can both read and write pixels.
PixPixel& At(PixBitmap& b, int x, int y) { return PixRow(b, y)[x]; }

TEST(PixDraw, GetAndPutPixel) {
  PixMemBitmap b(3, 2, 4), empty;
  Clear(b, 0x00000000u);
  At(b, 2, 1) = 0xAABBCCDDu;
  EXPECT_EQ(PixGetPixel(&b, 2, 1), 0xAABBCCDDu);
  // Reads outside the bitmap, on an empty bitmap, or with no bitmap return 0.
  EXPECT_EQ(PixGetPixel(&b, 3, 1), 0u);
  EXPECT_EQ(PixGetPixel(&b, -1, 0), 0u);
  EXPECT_EQ(PixGetPixel(&empty, 0, 0), 0u);
  EXPECT_EQ(PixGetPixel(nullptr, 0, 0), 0u);

  // Copies at 1, 3/4, 1/2 and 1/4 work on halves and quarters of both pixels.
  const struct {
    float weight;
    PixPixel expected;
  } copies[] = {{1.0f, 0xFCFCFCFCu}, {0.75f, 0xBDBDBDBDu}, {0.5f, 0x7E7E7E7Eu}, {0.25f, 0x3F3F3F3Fu}};
  for (const auto& c : copies) {
    // Starting from 0 each time, the results are fractions of 252 (0xFC): 189, 126 and 63.
    At(b, 0, 0) = 0;
    PixPutPixel(&b, 0, 0, 0xFCFCFCFCu, c.weight, PixModeCopy);
    EXPECT_EQ(At(b, 0, 0), c.expected) << c.weight;
  }
  At(b, 1, 0) = Grey(100);
  PixPutPixel(&b, 1, 0, 0x0A0A0A0Au, 1.0f, PixModeAdd | PixFlagSourceAlpha);  // the flag is ignored
  // Each colour channel gets 100 + 10 = 110 (0x6E), and alpha 0xFF + 0x0A clamps at 0xFF. The
  // source alpha of 0x0A does not scale the weight.
  EXPECT_EQ(At(b, 1, 0), 0xFF6E6E6Eu);
  // Both calls must return without writing: one point is off the bitmap and the other has no
  // bitmap.
  PixPutPixel(&b, 5, 5, kInk, 1.0f, PixModeCopy);
  PixPutPixel(nullptr, 0, 0, kInk, 1.0f, PixModeCopy);
}

TEST(PixDraw, FillRectClipsAndWeighsByColourAlpha) {
  PixMemBitmap b(4, 4, 4);
  Clear(b);
  // The last two numbers are width and height, so columns and rows run from −1 to 1, and only 0
  // and 1 lie on the bitmap.
  PixFillRect(&b, -1, -1, 3, 3, kInk, 1.0f, PixModeCopy);
  EXPECT_EQ(At(b, 1, 1), kInk);
  EXPECT_EQ(At(b, 2, 1), kBlank);
  EXPECT_EQ(At(b, 1, 2), kBlank);

  Clear(b);
  PixFillRect(&b, 0, 0, 4, 4, 0x00FFFFFFu, 1.0f, PixModeCopy | PixFlagSourceAlpha);  // weight x 0
  EXPECT_EQ(At(b, 3, 3), kBlank);
  PixFillRect(&b, 0, 0, 4, 4, 0x80FFFFFFu, 1.0f, PixModeAdd | PixFlagSourceAlpha);  // weight 128/255
  EXPECT_EQ(At(b, 3, 3), 0xFF7F7F7Fu);
  // A negative width draws nothing, and so does a rectangle near the int limits, so pixel (0, 0)
  // keeps the value from the add.
  PixFillRect(&b, 2, 2, -5, 9, kInk, 1.0f, PixModeCopy);
  PixFillRect(&b, -2000000000, -2000000000, -2000000000, 5, kInk, 1.0f, PixModeCopy);
  EXPECT_EQ(At(b, 0, 0), 0xFF7F7F7Fu);
}

TEST(PixDraw, MaskRectAndCopyBitmap) {
  PixMemBitmap b(3, 3, 4), copy(1, 1, 4);
  Clear(b, 0x11223344u);
  // Each pixel becomes (pixel & mask) | value: 0x11223344 keeps its bytes 0x22 and 0x44 and takes
  // 0xAA on top. The rectangle clips to (1, 1)–(2, 2).
  PixMaskRect(&b, 1, 1, 5, 5, 0x00FF00FFu, 0xAA000000u);
  EXPECT_EQ(At(b, 2, 2), 0xAA220044u);
  EXPECT_EQ(At(b, 0, 2), 0x11223344u);

  // The copy takes the source's size, growing the 1 × 1 destination to 3 × 3.
  PixCopyBitmap(&copy, &b);
  ASSERT_EQ(copy.Width(), 3);
  ASSERT_EQ(copy.Height(), 3);
  EXPECT_EQ(At(copy, 2, 2), 0xAA220044u);
  EXPECT_EQ(At(copy, 0, 0), 0x11223344u);
}

TEST(PixScaledBlit, NearestStretchesAndNegativeSizesMirror) {
  PixMemBitmap src(2, 2, 4), dst(4, 4, 4);
  At(src, 0, 0) = Grey(10), At(src, 1, 0) = Grey(20), At(src, 0, 1) = Grey(30), At(src, 1, 1) = Grey(40);
  // Each source pixel covers a 2 × 2 block.
  PixScaledBlit(&dst, &src, 0, 0, 4, 4, 0, 0, 2, 2, 1.0f, PixModeCopy);
  EXPECT_EQ(At(dst, 1, 1), Grey(10));
  EXPECT_EQ(At(dst, 2, 1), Grey(20));
  EXPECT_EQ(At(dst, 3, 3), Grey(40));

  // A negative width starts at x = 4 and runs left, mirroring the two source columns across
  // columns 0 to 3.
  PixScaledBlit(&dst, &src, 4, 0, -4, 2, 0, 0, 2, 2, 1.0f, PixModeCopy);  // columns 0..3, mirrored
  EXPECT_EQ(At(dst, 0, 0), Grey(20));
  EXPECT_EQ(At(dst, 3, 0), Grey(10));
  EXPECT_EQ(At(dst, 0, 1), Grey(40));
}

TEST(PixScaledBlit, EqualSizesGoToTheBlitAtTheRoundedPosition) {
  PixMemBitmap src(3, 1, 4), dst(2, 1, 4);
  At(src, 0, 0) = Grey(1), At(src, 1, 0) = Grey(2), At(src, 2, 0) = Grey(3);
  // The source width of 2.0004 is expected to count as equal to the destination's 2. The plain
  // blit then runs with x 0.6 rounded to 1, copying source columns 1 and 2.
  PixScaledBlit(&dst, &src, 0, 0, 2, 1, 0.6f, 0.0f, 2.0004f, 1.0f, 1.0f, PixModeCopy);
  EXPECT_EQ(At(dst, 0, 0), Grey(2));
  EXPECT_EQ(At(dst, 1, 0), Grey(3));
}

TEST(PixScaledBlit, FilterInterpolatesOrAverages) {
  PixMemBitmap src(2, 1, 4), wide(4, 1, 4);
  At(src, 0, 0) = Grey(0), At(src, 1, 0) = Grey(200);
  // Stretching 0 and 200 over four columns gives 50 and 150, a quarter and three quarters of the
  // way across. The end columns keep the source values.
  PixScaledBlit(&wide, &src, 0, 0, 4, 1, 0, 0, 2, 1, 1.0f, PixModeCopy | PixFlagFilter);
  EXPECT_EQ(At(wide, 0, 0), Grey(0));
  EXPECT_EQ(At(wide, 1, 0), Grey(50));
  EXPECT_EQ(At(wide, 2, 0), Grey(150));
  EXPECT_EQ(At(wide, 3, 0), Grey(200));

  PixMemBitmap big(4, 4, 4), small(2, 2, 4);
  Clear(big, Grey(0));
  At(big, 1, 0) = Grey(100), At(big, 0, 1) = Grey(50), At(big, 1, 1) = Grey(250);
  // Halving the size averages each 2 × 2 block: (0 + 100 + 50 + 250) / 4 = 100. The lower-right
  // block is all 0.
  PixScaledBlit(&small, &big, 0, 0, 2, 2, 0, 0, 4, 4, 1.0f, PixModeCopy | PixFlagFilter);
  EXPECT_EQ(At(small, 0, 0), Grey(100));
  EXPECT_EQ(At(small, 1, 1), Grey(0));
}

TEST(PixRotatedBlit, TurnsAboutTheCentreAndLeavesOutsidePixels) {
  PixMemBitmap src(2, 2, 4), dst(2, 2, 4);
  At(src, 0, 0) = Grey(1), At(src, 1, 0) = Grey(2), At(src, 0, 1) = Grey(3), At(src, 1, 1) = Grey(4);
  // Angle 0 copies each pixel in place.
  PixRotatedBlit(&dst, &src, 0, 0, 2, 2, 0, 0, 2, 2, 0.0f, true, 1.0f, PixModeCopy, 0, 0);
  EXPECT_EQ(At(dst, 1, 0), Grey(2));
  EXPECT_EQ(At(dst, 0, 1), Grey(3));

  // A quarter turn clockwise: the left column becomes the top row.
  PixRotatedBlit(&dst, &src, 0, 0, 2, 2, 0, 0, 2, 2, kPi / 2, true, 1.0f, PixModeCopy, 0, 0);
  EXPECT_EQ(At(dst, 0, 0), Grey(3));
  EXPECT_EQ(At(dst, 1, 0), Grey(1));
  EXPECT_EQ(At(dst, 0, 1), Grey(4));
  EXPECT_EQ(At(dst, 1, 1), Grey(2));

  // Turned by 45 degrees, the corners of the destination sample outside the
  // source rectangle (where the clip flag confines them) and stay as they were.
  PixMemBitmap big(4, 4, 4), out(4, 4, 4);
  Clear(big, Grey(9));
  Clear(out, kBlank);
  // A 1 × 1 source rectangle at (1, 1) is spread over 4 × 4 and turned 45 degrees.
  PixRotatedBlit(&out, &big, 0, 0, 4, 4, 1, 1, 1, 1, kPi / 4, true, 1.0f, PixModeCopy, 0, 0);
  EXPECT_EQ(At(out, 0, 0), kBlank);
  EXPECT_EQ(At(out, 1, 1), Grey(9));
  // Without the clip flag, the corner samples read neighbouring source pixels, all Grey(9), so the
  // corner changes.
  PixRotatedBlit(&out, &big, 0, 0, 4, 4, 1, 1, 1, 1, kPi / 4, false, 1.0f, PixModeCopy, 0, 0);
  EXPECT_EQ(At(out, 0, 0), Grey(9));
}

TEST(PixLine, DrawsClippedLinesWithAndWithoutAntiAliasing) {
  PixMemBitmap b(5, 3, 4);
  Clear(b);
  // Both endpoints are drawn, so columns 0 to 4 are all set.
  PixLine(&b, 0, 1, 4, 1, kInk, 1.0f, PixModeCopy, false);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(At(b, x, 1), kInk);
  EXPECT_EQ(At(b, 2, 0), kBlank);

  Clear(b);
  // Pixels on the diagonal take the full ink, while (1, 0) stays blank.
  PixLine(&b, 0, 0, 2, 2, kInk, 1.0f, PixModeCopy, true);
  EXPECT_EQ(At(b, 1, 1), kInk);
  EXPECT_EQ(At(b, 1, 0), kBlank);

  Clear(b);
  // Endpoints near the int limits must clip, without overflow, to the diagonal through (2, 2).
  PixLine(&b, -2000000000, -2000000000, 2000000000, 2000000000, kInk, 1.0f, PixModeCopy, false);
  EXPECT_EQ(At(b, 2, 2), kInk);
  EXPECT_EQ(At(b, 3, 2), kBlank);
}

TEST(PixCircle, OutlinesAndArcs) {
  PixMemBitmap b(11, 11, 4);
  for (bool antiAlias : {false, true}) {
    Clear(b);
    // A radius of 3 about (5, 5) reaches the four axis points 3 away, while the centre and the far
    // corner stay blank.
    PixCircle(&b, 5, 5, 3, kInk, 1.0f, PixModeCopy, antiAlias);
    for (auto p : {std::pair<int, int>{8, 5}, {2, 5}, {5, 8}, {5, 2}}) EXPECT_EQ(At(b, p.first, p.second), kInk);
    EXPECT_EQ(At(b, 5, 5), kBlank);
    EXPECT_EQ(At(b, 10, 10), kBlank);
  }
  // From +x a quarter turn clockwise on screen: right to bottom.
  Clear(b);
  // Angles run clockwise on screen because y grows downward, so 0 to π/2 covers the right and
  // bottom points.
  PixArc(&b, 5, 5, 3, 0.0f, kPi / 2, kInk, 1.0f, PixModeCopy, false);
  EXPECT_EQ(At(b, 8, 5), kInk);
  EXPECT_EQ(At(b, 5, 8), kInk);
  EXPECT_EQ(At(b, 2, 5), kBlank);
  EXPECT_EQ(At(b, 5, 2), kBlank);
}

}  // namespace
