/*
 * Encodes a Picture as an opaque RGB PNG and writes it to a file. Each pixel is unpacked from the
 * low 24 bits of its 32-bit word into red, green and blue bytes. The encoder is called twice,
 * first to measure the PNG and then to fill a buffer of that size, and the bytes are handed to
 * WriteFileBytes.
 */
#include "PictureFile.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "FileBytes.h"

namespace vsthost {

bool WritePictureFile(const std::string& path, const Picture& picture, std::string* error) {
  // A zero or negative size is turned down before libpng sees it.
  if (picture.width <= 0 || picture.height <= 0) {
    *error = "the picture is empty";
    return false;
  }
  std::vector<uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  // Each pixel is read as 0xRRGGBB in its low 24 bits; the top byte is dropped.
  for (uint32_t p : picture.pixels) {
    rgb.push_back(static_cast<uint8_t>(p >> 16));
    rgb.push_back(static_cast<uint8_t>(p >> 8));
    rgb.push_back(static_cast<uint8_t>(p));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // A null buffer only measures: libpng stores the needed byte count in size. A row stride of 0
  // lets libpng take it from the width and the RGB format.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
    *error = std::string("PNG encoding failed: ") + image.message;
    return false;
  }
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
    *error = std::string("PNG encoding failed: ") + image.message;
    return false;
  }
  // The second call may store a smaller final size, so the vector is trimmed to it.
  bytes.resize(size);
  return WriteFileBytes(path, bytes, error);
}

}  // namespace vsthost
