// JPEG decoding from memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "PixImageLoaders.h"
#include "PixMemBitmap.h"
#include "TestImages.h"

namespace {

// Lossy coding keeps solid 8 x 8 blocks within a few steps.
void ExpectNear(PixPixel got, PixPixel want, int x, int y) {
  // Channel c sits in bits 8c to 8c+7 of the packed pixel; each channel may differ by at most 6
  // steps from the expected one.
  for (int c = 0; c < 4; ++c) {
    const int g = static_cast<int>(got >> (8 * c) & 0xFF), w = static_cast<int>(want >> (8 * c) & 0xFF);
    EXPECT_LE(std::abs(g - w), 6) << "channel " << c << " at " << x << "," << y << ": " << std::hex << got
                                  << " vs " << want;
  }
}

void ExpectPixels(PixBitmap* bitmap, const EncodedImage& image) {
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), image.width);
  ASSERT_EQ(bitmap->Height(), image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) ExpectNear(PixRow(*bitmap, y)[x], image.pixels[y * image.width + x], x, y);
  }
}

// The size is separate from the buffer so a test can hand over just a prefix of the bytes.
std::unique_ptr<PixBitmap> Decode(const Bytes& bytes, std::size_t size, PixBitmap* target = nullptr) {
  return std::unique_ptr<PixBitmap>(PixDecodeJpegMemory(bytes.data(), static_cast<int>(size), target));
}

TEST(PixJpegDecoder, ColourAndGreyAreOpaque) {
  for (int components : {3, 1}) {
    const EncodedImage image = MakeJpeg(components);
    auto bitmap = Decode(image.bytes, image.bytes.size());
    ExpectPixels(bitmap.get(), image);
  }
}

// A CMYK JPEG decodes at full size, but every pixel is 0, which is also what MakeJpeg lists as
// expected.
TEST(PixJpegDecoder, CmykGivesTransparentBlackOfTheRightSize) {
  const EncodedImage image = MakeJpeg(4);
  auto bitmap = Decode(image.bytes, image.bytes.size());
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), 16);
  ASSERT_EQ(bitmap->Height(), 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(PixRow(*bitmap, y)[x], 0u);
  }
}

TEST(PixJpegDecoder, TruncatedImageEndsAsIfComplete) {
  const EncodedImage image = MakeJpeg(3);
  // Cut halfway through the entropy-coded data after the start-of-scan header;
  // the decoder is handed an end-of-image marker where the data stops.
  std::size_t scan = 0;
  while (scan + 3 < image.bytes.size() && !(image.bytes[scan] == 0xFF && image.bytes[scan + 1] == 0xDA)) ++scan;
  // The two bytes after the FF DA marker are the big-endian header length, which counts itself;
  // for a marker at 600 with length 12, entropy-coded data starts at 614.
  const std::size_t data = scan + 2 + (image.bytes[scan + 2] << 8 | image.bytes[scan + 3]);
  // Enough scan data must follow the header for cutting it in half to leave some behind.
  ASSERT_LT(data + 8, image.bytes.size());
  // Only the header plus half of the remaining bytes is passed.
  auto bitmap = Decode(image.bytes, data + (image.bytes.size() - data) / 2);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 16);
  EXPECT_EQ(bitmap->Height(), 16);
  // Only the top-left 8 pixels of row 0 are checked, the part decoded before the cut.
  for (int x = 0; x < 8; ++x) ExpectNear(PixRow(*bitmap, 0)[x], image.pixels[x], x, 0);
}

TEST(PixJpegDecoder, DamagedOrShortDataFails) {
  const EncodedImage image = MakeJpeg(3);
  Bytes notJpeg = image.bytes;
  notJpeg[0] = 0x00;
  EXPECT_EQ(Decode(notJpeg, notJpeg.size()), nullptr);
  // Seven bytes, and 100 bytes ending inside the headers, both give null.
  EXPECT_EQ(Decode(image.bytes, 7), nullptr);
  EXPECT_EQ(Decode(image.bytes, 100), nullptr);  // ends inside the headers
}

TEST(PixJpegDecoder, FillsAGivenTarget) {
  const EncodedImage image = MakeJpeg(1);
  // A 3 x 3 target that the decoder must resize to 16 x 16.
  PixMemBitmap target(3, 3, 4);
  auto* result = PixDecodeJpegMemory(image.bytes.data(), static_cast<int>(image.bytes.size()), &target);
  // The given target itself comes back, not a new bitmap, so it is not wrapped in a unique_ptr
  // here.
  EXPECT_EQ(result, &target);
  ExpectPixels(result, image);
}

}  // namespace
