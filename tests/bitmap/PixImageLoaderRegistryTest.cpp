// File loaders and the registry that picks them by extension.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PixImageLoaders.h"
#include "TestImages.h"

namespace {

namespace fs = std::filesystem;

// Files in a fresh folder, named in UTF-8 (wide-character paths on Windows).
class PixImageFiles : public testing::Test {
 protected:
  // Clears anything left from an earlier run, then makes the folder together with a subfolder
  // named "dir.png", so the "dir.png/image" case below can be written as a file inside a directory
  // whose own name ends in .png.
  void SetUp() override {
    mFolder = fs::u8path(testing::TempDir() + "pix-loader-files");
    fs::remove_all(mFolder);
    fs::create_directories(mFolder / "dir.png");
  }
  void TearDown() override { fs::remove_all(mFolder); }

  // Builds the path from the UTF-8 name, so a name with '/' lands in a subfolder, and returns it
  // as a UTF-8 string, the form the loaders take as a char pointer.
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::ofstream out(mFolder / fs::u8path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (mFolder / fs::u8path(name)).u8string();
  }

  fs::path mFolder;
  // A 9 x 7 interlaced RGBA PNG and a 16 x 16 grey JPEG, used as file contents by every case.
  const EncodedImage mPng = MakePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false});
  const EncodedImage mJpeg = MakeJpeg(1);
};

TEST_F(PixImageFiles, LoadersReadFiles) {
  // The non-ASCII UTF-8 file name checks that the file loaders open UTF-8 paths.
  const std::string pngPath = Write("\xC3\xA9t\xC3\xA9.png", mPng.bytes);
  const std::string jpegPath = Write("grey.jpg", mJpeg.bytes);
  std::unique_ptr<PixBitmap> png(PixLoadPngFile(pngPath.c_str(), nullptr));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->Width(), mPng.width);
  // Row 6, column 8 is the last pixel of the 9 x 7 image, so it must equal the last expected
  // pixel.
  EXPECT_EQ(PixRow(*png, 6)[8], mPng.pixels.back());

  std::unique_ptr<PixBitmap> jpeg(PixLoadJpegFile(jpegPath.c_str(), nullptr));
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->Height(), 16);

  // Each loader reads the content, so the other format's file and a missing file both give null.
  EXPECT_EQ(PixLoadPngFile(jpegPath.c_str(), nullptr), nullptr);
  EXPECT_EQ(PixLoadJpegFile(pngPath.c_str(), nullptr), nullptr);
  EXPECT_EQ(PixLoadPngFile((mFolder / "missing.png").u8string().c_str(), nullptr), nullptr);
  EXPECT_EQ(PixLoadJpegFile((mFolder / "missing.jpg").u8string().c_str(), nullptr), nullptr);
}

TEST_F(PixImageFiles, RegistryListsPngThenJpegAndChecksTheExtension) {
  const PixImageLoader* png = PixImageLoaderList();
  ASSERT_NE(png, nullptr);
  // The registry is a singly linked list through next: PNG first, then JPEG, then null.
  const PixImageLoader* jpeg = png->next;
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->next, nullptr);

  // The extension is the tail from the last '.', '/' or '\' on.
  struct Case {
    const PixImageLoader* loader;
    std::string name;
    bool accepted;
  };
  // Only the tail after the last separator counts, and case is ignored: "a.tar.PnG" ends in PnG;
  // "image.png.bak" ends in bak; in "dir.png/image" the '/' comes after the dot, so there is no
  // extension; "jpe" is not in the JPEG list.
  const Case cases[] = {{png, "a.tar.PnG", true}, {png, "image.png.bak", false}, {png, "dir.png/image", false},
                        {png, "noextension", false}, {jpeg, "b.JFIF", true},   {jpeg, "c.jpeg", true},
                        {jpeg, "d.Jpg", true},       {jpeg, "e.jpe", false}};
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.loader == png ? mPng.bytes : mJpeg.bytes);
    // With true, load refuses a name whose extension is not its own; with false (below) the name
    // is not checked, so every case's bytes must decode.
    std::unique_ptr<PixBitmap> checked(c.loader->load(path.c_str(), true, nullptr));
    EXPECT_EQ(checked != nullptr, c.accepted) << c.name;
    std::unique_ptr<PixBitmap> unchecked(c.loader->load(path.c_str(), false, nullptr));
    EXPECT_NE(unchecked, nullptr) << c.name;
  }
}

TEST(PixImageLoaderRegistry, DescriptionsAreFilterPairs) {
  // describe gives a display text and a pattern, each NUL-terminated, followed by one more NUL,
  // the layout of a file-dialog filter list.
  const char* png = PixImageLoaderList()->describe();
  EXPECT_STREQ(png, "PNG files (*.PNG)");
  EXPECT_STREQ(png + std::strlen(png) + 1, "*.PNG");
  // This byte is the extra terminator after "*.PNG", which ends the pair list.
  EXPECT_EQ(png[std::strlen(png) + 1 + std::strlen("*.PNG") + 1], '\0');
  const char* jpeg = PixImageLoaderList()->next->describe();
  EXPECT_STREQ(jpeg, "JPEG files (*.JPG;*.JPEG;*.JFIF)");
  EXPECT_STREQ(jpeg + std::strlen(jpeg) + 1, "*.JPG;*.JPEG;*.JFIF");
}

}  // namespace
