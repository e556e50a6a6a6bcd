// Every image a plug-in's editor loads, and the maker's logo, is embedded in its library under its
// id and decodes to its listed size: 8-bit, non-interlaced RGB or RGBA PNGs.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "PixImageLoaders.h"
#include "PixResource.h"
#include "TestLibrary.h"

namespace {

// An embedded PNG's resource id and the size it must decode to.
struct Image {
  int id, width, height;
};

struct Plugin {
  const char* name;
  const char* library;
  std::vector<Image> images;
};

const Image kKnob60 = {0, 60, 7260};

// Only width and height are taken from the template, so its id is ignored; each id in the list
// gets that size.
std::vector<Image> WithId(std::vector<int> ids, Image size) {
  std::vector<Image> out;
  for (int id : ids) out.push_back({id, size.width, size.height});
  return out;
}

// a is taken by value, so the caller's vector is untouched and the joined one is returned.
std::vector<Image> Join(std::vector<Image> a, const std::vector<Image>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The meter strip is shared by all three plug-ins.
const std::vector<Image> kMeter = {{121, 8, 13260}};

// Makes gtest print a plug-in parameter as its name.
void PrintTo(const Plugin& plugin, std::ostream* out) { *out << plugin.name; }

class PluginImages : public testing::TestWithParam<Plugin> {};

TEST_P(PluginImages, AreEmbeddedWithTheirSizes) {
  const Plugin& plugin = GetParam();
  // Each plug-in's own library is loaded for its test.
  void* module = LoadTestLibrary(plugin.library);
  ASSERT_NE(module, nullptr) << plugin.library;
  for (const Image& image : plugin.images) {
    int size = 0;
    const auto* png = static_cast<const unsigned char*>(PixFindResource(module, image.id, "PNG", &size));
    ASSERT_NE(png, nullptr) << "id " << image.id;
    // The IHDR fields come after the 8-byte signature, the 4-byte length, "IHDR", width and
    // height; byte 28, the interlace flag, needs at least 29 bytes.
    ASSERT_GT(size, 29);
    // Byte 24 is the bit depth; byte 25 is the colour type, 2 for RGB or 6 for RGBA; a 0 at byte
    // 28 means not interlaced.
    EXPECT_EQ(png[24], 8) << "bit depth of id " << image.id;
    EXPECT_TRUE(png[25] == 2 || png[25] == 6) << "colour type of id " << image.id;
    EXPECT_EQ(png[28], 0) << "interlacing of id " << image.id;
    std::unique_ptr<PixBitmap> bitmap(PixLoadPngResource(module, image.id, nullptr));
    ASSERT_NE(bitmap, nullptr) << "id " << image.id;
    EXPECT_EQ(bitmap->Width(), image.width) << "id " << image.id;
    EXPECT_EQ(bitmap->Height(), image.height) << "id " << image.id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, PluginImages,
    testing::Values(
        Plugin{"Kettleby", FERN_KETTLEBY_LIBRARY,
               Join(Join({{100, 800, 400}, {101, 50, 67}, {122, 7, 20}}, WithId({102, 103, 108, 114, 120}, kKnob60)), kMeter)},
        Plugin{"Tonarium", FERN_TONARIUM_LIBRARY,
               Join(Join({{100, 800, 478}, {101, 50, 67}, {102, 60, 7260}, {122, 7, 6}},
                         WithId({103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114}, {0, 30, 3630})),
                    kMeter)},
        Plugin{"Harmonard", FERN_HARMONARD_LIBRARY,
               Join(Join({{100, 800, 400}, {101, 50, 67}, {122, 7, 20}}, WithId({102, 103, 108, 114, 120}, kKnob60)), kMeter)}),
    [](const testing::TestParamInfo<Plugin>& param) { return param.param.name; });

}  // namespace
