// What Windows shows about each plug-in DLL: its version information.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Value(const std::vector<char>& info, const std::string& name) {
  void* text = nullptr;
  UINT length = 0;
  // The string block is looked up under language 0409 with code page 04B0 (US English, Unicode).
  // Strings stored under any other block read as (none).
  const std::string path = "\\StringFileInfo\\040904B0\\" + name;
  // A missing entry or a null pointer yields "(none)", so a failed expectation prints text instead
  // of reading through null.
  if (!VerQueryValueA(info.data(), path.c_str(), &text, &length) || !text) return "(none)";
  return static_cast<const char*>(text);
}

TEST(VersionInfo, NamesProductVersionAndCompany) {
  const struct {
    const char* path;
    const char* product;
  } kPlugins[] = {{FERN_KETTLEBY_LIBRARY, "Kettleby"}, {FERN_TONARIUM_LIBRARY, "Tonarium"}, {FERN_HARMONARD_LIBRARY, "Harmonard"}};
  for (const auto& plugin : kPlugins) {
    DWORD handle = 0;
    // A size of zero means the file has no version resource or could not be read.
    const DWORD size = GetFileVersionInfoSizeA(plugin.path, &handle);
    ASSERT_GT(size, 0u) << plugin.path;
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(plugin.path, 0, size, info.data()));
    EXPECT_EQ(Value(info, "ProductName"), plugin.product);
    EXPECT_EQ(Value(info, "CompanyName"), "fernhollow");
    EXPECT_EQ(Value(info, "FileVersion"), "1.0.0");
    // FileDescription must begin with the product name. Anything may follow it.
    EXPECT_EQ(Value(info, "FileDescription").find(plugin.product), 0u);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word holds major version 1 and the low word holds minor version 0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x10000u) << plugin.product;  // 1.0, as AEffect.version says
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  }
}

}  // namespace
