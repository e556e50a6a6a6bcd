// Images embedded in a real library, found through its module handle, and in
// the test program itself, found through the null module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "PixImageLoaders.h"
#include "PixResource.h"
#include "ResourceImages.h"
#include "TestLibrary.h"
#include "TestResourceIds.h"

namespace {

// The library is loaded once for the whole suite; SetUp then fails each test on its own if the
// load gave null.
class PixResources : public testing::Test {
 protected:
  static void SetUpTestSuite() { sModule = LoadTestLibrary(FERN_TEST_RESOURCE_LIBRARY); }
  void SetUp() override { ASSERT_NE(sModule, nullptr) << "cannot load " << FERN_TEST_RESOURCE_LIBRARY; }

  static void* sModule;
};
void* PixResources::sModule = nullptr;

TEST_F(PixResources, PngResourceDecodesToItsPixels) {
  const EncodedImage image = PatternImage();
  // The image is found in the loaded module by its numeric id.
  std::unique_ptr<PixBitmap> bitmap(PixLoadPngResource(sModule, TEST_PATTERN_PNG, nullptr));
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), image.width);
  ASSERT_EQ(bitmap->Height(), image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) EXPECT_EQ(PixRow(*bitmap, y)[x], image.pixels[y * image.width + x]);
  }
}

TEST_F(PixResources, JpegResourceDecodes) {
  const EncodedImage image = MakeJpeg(3);
  std::unique_ptr<PixBitmap> bitmap(PixLoadJpegResource(sModule, TEST_QUADRANTS_JPG, nullptr));
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), 16);
  // Indices 0, 15, 147 (row 9, column 3) and 255 fall in all four quadrants; each channel may
  // differ from the expected value by up to 6.
  for (int i : {0, 15, 16 * 9 + 3, 255}) {
    const PixPixel got = PixRow(*bitmap, i / 16)[i % 16], want = image.pixels[i];
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(static_cast<int>(got >> 8 * c & 0xFF), static_cast<int>(want >> 8 * c & 0xFF), 6);
  }
}

TEST_F(PixResources, LookupGivesTheEmbeddedBytesByIdAndType) {
  const Bytes file = ReadFileBytes(std::string(FERN_TEST_IMAGE_DIR) + "/pattern.png");
  int size = -1;
  // The type is asked for as "png" here and as "PNG" elsewhere, so the type match ignores case.
  const void* data = PixFindResource(sModule, TEST_PATTERN_PNG, "png", &size);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, static_cast<int>(file.size()));
  EXPECT_EQ(std::memcmp(data, file.data(), file.size()), 0);

  // Each query is wrong in type, id or range (including 0 and 70000, and "PNGX" that only starts
  // with the right type); all give null and reset size to 0.
  for (auto query : {std::pair<int, const char*>{TEST_PATTERN_PNG, "JPG"}, {TEST_QUADRANTS_JPG, "PNG"},
                     {999, "PNG"}, {0, "PNG"}, {70000, "PNG"}, {TEST_PATTERN_PNG, "PNGX"}}) {
    EXPECT_EQ(PixFindResource(sModule, query.first, query.second, &size), nullptr) << query.first;
    EXPECT_EQ(size, 0);
  }
  // An id found under the PNG type is not found as JPEG, and a missing id loads nothing.
  EXPECT_EQ(PixLoadJpegResource(sModule, TEST_PATTERN_PNG, nullptr), nullptr);
  EXPECT_EQ(PixLoadPngResource(sModule, 999, nullptr), nullptr);
}

TEST_F(PixResources, ShortResourceIsRefused) {
  int size = 0;
  // The short resource is found with its 7 bytes, but PNG decoding refuses it, as 7 bytes cannot
  // hold the 8-byte signature.
  EXPECT_NE(PixFindResource(sModule, TEST_SHORT_PNG, "PNG", &size), nullptr);
  EXPECT_EQ(size, 7);
  EXPECT_EQ(PixLoadPngResource(sModule, TEST_SHORT_PNG, nullptr), nullptr);
}

TEST_F(PixResources, EachModuleHasItsOwnResources) {
  int size = 0;
  // The library does not hold the program's image, and the null module, the test program, does not
  // hold the library's.
  EXPECT_EQ(PixFindResource(sModule, TEST_PROGRAM_PNG, "PNG", &size), nullptr);
  EXPECT_EQ(PixFindResource(nullptr, TEST_PATTERN_PNG, "PNG", &size), nullptr);
  const EncodedImage mark = MarkImage();
  std::unique_ptr<PixBitmap> bitmap(PixLoadPngResource(nullptr, TEST_PROGRAM_PNG, nullptr));
  ASSERT_NE(bitmap, nullptr);
  // The mark image is 2 x 2, so pixel (1, 1) is index 3 in row order.
  EXPECT_EQ(PixRow(*bitmap, 1)[1], mark.pixels[3]);
}

}  // namespace
