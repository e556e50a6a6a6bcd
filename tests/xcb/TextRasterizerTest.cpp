// Text as the read-outs draw it: 14-pixel Arial (Liberation Sans here),
// antialiased, hanging from the top of its box and aligned in it.
#include <gtest/gtest.h>

#include <algorithm>

#include "PixMemBitmap.h"
#include "TextRasterizer_freetype.h"

namespace {

constexpr PixPixel kPaper = 0x80FFFFFF;  // white, alpha that must survive

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
  bool Any() const { return right >= 0; }
};

Ink InkOf(PixMemBitmap& b) {
  Ink ink;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if ((PixRow(b, y)[x] & 0xFFFFFF) != (kPaper & 0xFFFFFF)) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  return ink;
}

class TextRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(text.Open("Arial", 14, false, false));
    std::fill(page.Bits(), page.Bits() + page.RowSpan() * page.Height(), kPaper);
  }
  TextRasterizer text;
  PixMemBitmap page{80, 40};
};

TEST_F(TextRasterizerTest, CellOfAFourteenPixelFontAsWindowsSizesIt) {
  // 14 px cell: 13 px em for Liberation Sans, ascent 12 and descent 3 (GDI rounds each).
  EXPECT_EQ(text.Ascent(), 12);
  EXPECT_EQ(text.CellHeight(), 15);
}

TEST_F(TextRasterizerTest, DigitsSitOnTheBaselineBelowTheBoxTop) {
  text.Draw(page, "0", 10, 5, 0x000000);
  const Ink ink = InkOf(page);
  ASSERT_TRUE(ink.Any());
  EXPECT_EQ(ink.bottom, 5 + text.Ascent());  // nothing of a digit hangs below the baseline
  EXPECT_GE(ink.top, 5);
  EXPECT_GE(ink.bottom - ink.top, 8);  // a digit is about 9 px tall at this size
  EXPECT_LE(ink.bottom - ink.top, 11);
}

TEST_F(TextRasterizerTest, AlignmentInTheBoxAsDrawTextDoes) {
  const int w = text.TextWidth("-12");
  ASSERT_GT(w, 10);
  struct Case {
    int align;
    int left, right;
    int expected;
  } cases[] = {
      {TextRasterizer::kLeft, 20, 50, 20},
      {TextRasterizer::kCentre, 20, 50, (70 - w) / 2},
      {TextRasterizer::kRight, 20, 50, 50 - w},
      {TextRasterizer::kCentre, 40, 40, (80 - w) / 2},  // zero-width box: centred on its edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(text.AlignedX("-12", c.left, c.right, c.align), c.expected) << "align " << c.align;
}

TEST_F(TextRasterizerTest, CentredTextIsCentredInInk) {
  const char* s = "88";
  text.Draw(page, s, text.AlignedX(s, 0, 80, TextRasterizer::kCentre), 0, 0x000000);
  const Ink ink = InkOf(page);
  ASSERT_TRUE(ink.Any());
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 40.0, 1.0);
}

TEST_F(TextRasterizerTest, AntialiasedInTheGivenColourKeepingAlpha) {
  text.Draw(page, "W8", 5, 5, 0xFF0000);
  bool full = false, partial = false;
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) {
      const PixPixel p = PixRow(page, y)[x];
      EXPECT_EQ(p >> 24, kPaper >> 24);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      EXPECT_EQ(r, 255);  // red on white: only green and blue fade
      EXPECT_EQ(g, b);
      full |= g == 0;
      partial |= g > 0 && g < 255;
    }
  EXPECT_TRUE(full);
  EXPECT_TRUE(partial);
}

TEST_F(TextRasterizerTest, TextPastTheEdgesIsCutNotWrapped) {
  text.Draw(page, "0000", 74, 5, 0x000000);
  Ink ink = InkOf(page);
  EXPECT_GE(ink.left, 74);  // nothing wrapped round into the next row
  EXPECT_EQ(ink.right, 80);
  SetUp();
  text.Draw(page, "0000", -20, -6, 0x000000);
  ink = InkOf(page);
  EXPECT_EQ(ink.left, 0);
  EXPECT_EQ(ink.top, 0);
  EXPECT_LT(ink.bottom, 10);
  for (int x : {-300, -3, 79, 200})  // wholly or partly outside: only memory checkers see these
    for (int y : {-50, -14, 39, 100}) text.Draw(page, "0123456789", x, y, 0x000000);
}

TEST_F(TextRasterizerTest, AdvancesAddWithoutKerning) {
  EXPECT_EQ(text.TextWidth("AV"), text.TextWidth("A") + text.TextWidth("V"));
  EXPECT_EQ(text.TextWidth(""), 0);
  EXPECT_EQ(text.TextWidth(nullptr), 0);
}

TEST(TextRasterizerOpen, RefusesWhatCannotBeAFont) {
  TextRasterizer text;
  EXPECT_FALSE(text.Open(nullptr, 14, false, false));
  EXPECT_FALSE(text.Open("Arial", 0, false, false));
  EXPECT_FALSE(text.IsOpen());
  PixMemBitmap page(8, 8);
  text.Draw(page, "x", 0, 0, 0);  // no font: draws nothing
  EXPECT_EQ(text.TextWidth("x"), 0);
}

TEST(TextRasterizerOpen, BoldIsWiderThanRegular) {
  TextRasterizer regular, bold;
  ASSERT_TRUE(regular.Open("Arial", 14, false, false));
  ASSERT_TRUE(bold.Open("Arial", 14, true, false));
  EXPECT_GT(bold.TextWidth("mmmm"), regular.TextWidth("mmmm"));
}

}  // namespace
