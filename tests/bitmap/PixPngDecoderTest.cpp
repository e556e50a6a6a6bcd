// PNG decoding from memory: every colour type and depth arrives as A, R, G, B.
#include <gtest/gtest.h>
#include <png.h>

#include <memory>

#include "PixImageLoaders.h"
#include "PixMemBitmap.h"
#include "TestImages.h"

namespace {

// PNG is lossless, so every pixel must match exactly.
void ExpectPixels(PixBitmap* bitmap, const EncodedImage& image) {
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), image.width);
  ASSERT_EQ(bitmap->Height(), image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      EXPECT_EQ(PixRow(*bitmap, y)[x], image.pixels[y * image.width + x]) << "at " << x << "," << y;
    }
  }
}

std::unique_ptr<PixBitmap> Decode(const Bytes& bytes, PixBitmap* target = nullptr) {
  return std::unique_ptr<PixBitmap>(PixDecodePngMemory(bytes.data(), static_cast<int>(bytes.size()), target));
}

class PixPngDecoder : public testing::TestWithParam<PngKind> {};

// Each kind in the list below must decode to exactly the A, R, G, B pixels that MakePng predicted.
TEST_P(PixPngDecoder, DecodesToStraightArgb) {
  const EncodedImage image = MakePng(GetParam());
  auto bitmap = Decode(image.bytes);
  ExpectPixels(bitmap.get(), image);
  // RowSpan is counted in pixels and rounded up to a multiple of 4, so the 9-pixel width gives 12.
  EXPECT_EQ(bitmap->RowSpan(), 12);  // row alignment 4
}

// The kinds cover palette, grey and grey-alpha at low and high depths, 8- and 16-bit RGB and RGBA,
// Adam7 interlacing and tRNS keys; each test is named after its kind.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PixPngDecoder,
    testing::Values(PngKind{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
                    PngKind{"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
                    PngKind{"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
                    PngKind{"Rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
                    PngKind{"Rgba8Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
                    PngKind{"Rgb8InterlacedWithKey", PNG_COLOR_TYPE_RGB, 8, true, true},
                    PngKind{"RgbWithKey", PNG_COLOR_TYPE_RGB, 8, false, true},
                    PngKind{"Palette8", PNG_COLOR_TYPE_PALETTE, 8, false, false},
                    PngKind{"Palette8WithAlpha", PNG_COLOR_TYPE_PALETTE, 8, false, true},
                    PngKind{"Palette2", PNG_COLOR_TYPE_PALETTE, 2, false, true},
                    PngKind{"Palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
                    PngKind{"Grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
                    PngKind{"Grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
                    PngKind{"Grey1WithKey", PNG_COLOR_TYPE_GRAY, 1, false, true},
                    PngKind{"Grey16WithKey", PNG_COLOR_TYPE_GRAY, 16, false, true},
                    PngKind{"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                    PngKind{"GreyAlpha16Interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false}),
    [](const testing::TestParamInfo<PngKind>& param) { return param.param.name; });

TEST(PixPngDecoderFailures, AnswerNull) {
  const Bytes good = MakePng({"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}).bytes;
  Bytes notPng = good;
  // Changing the signature's second byte makes the data not a PNG.
  notPng[1] = 'J';
  Bytes truncated(good.begin(), good.begin() + good.size() / 2);
  // The 8-byte signature plus the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC) is 33
  // bytes.
  Bytes headerOnly(good.begin(), good.begin() + 33);  // signature and IHDR
  Bytes garbled = good;
  // XOR damages everything from byte 45 on, past the header, except the last 20 bytes.
  for (std::size_t i = 45; i < garbled.size() - 20; ++i) garbled[i] ^= 0x5A;

  EXPECT_EQ(Decode(notPng), nullptr);
  EXPECT_EQ(Decode(truncated), nullptr);
  EXPECT_EQ(Decode(headerOnly), nullptr);
  EXPECT_EQ(Decode(garbled), nullptr);
  // Seven bytes is shorter than the 8-byte signature.
  EXPECT_EQ(PixDecodePngMemory(good.data(), 7, nullptr), nullptr);
  // Null data with a non-zero size also gives null.
  EXPECT_EQ(PixDecodePngMemory(nullptr, 100, nullptr), nullptr);
}

TEST(PixPngDecoderTarget, IsResizedFilledAndReturned) {
  const EncodedImage image = MakePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false});
  // A 100 x 2 target is resized to 9 x 7 and filled.
  PixMemBitmap target(100, 2, 4);
  PixBitmap* result = PixDecodePngMemory(image.bytes.data(), static_cast<int>(image.bytes.size()), &target);
  EXPECT_EQ(result, &target);
  ExpectPixels(result, image);
}

// A target that cannot take the size makes the decode fail.
TEST(PixPngDecoderTarget, ThatCannotTakeTheSizeFails) {
  // A bitmap stuck at 1 x 1: Resize always refuses, so the 9 x 7 image cannot be written into it
  // and the decode returns null.
  class FixedBitmap final : public PixBitmap {
   public:
    PixPixel* Bits() override { return mPixel; }
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    int RowSpan() const override { return 1; }
    bool Resize(int, int) override { return false; }

   private:
    PixPixel mPixel[1] = {0};
  } fixed;
  const Bytes bytes = MakePng({"rgb", PNG_COLOR_TYPE_RGB, 8, false, false}).bytes;
  EXPECT_EQ(PixDecodePngMemory(bytes.data(), static_cast<int>(bytes.size()), &fixed), nullptr);
}

}  // namespace
