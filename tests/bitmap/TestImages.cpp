/*
 * Builds PNG and JPEG test images in memory with libpng and libjpeg, and lists beside the bytes
 * the straight A, R, G, B pixel each position must decode to. MakePng takes its samples from a
 * fixed arithmetic pattern masked to the bit depth, packs them in PNG row layout, and works out
 * each expected pixel from the same sample, scaled to 8 bits and given palette alpha or a colour
 * key. MakeJpeg paints four solid quadrants and expects the quadrant colours, or transparent black
 * for CMYK. Two helpers read and write whole files in binary.
 */
#include "TestImages.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace {

// The libpng write callback: the io pointer is the Bytes vector given to png_set_write_fn, and
// each written block is appended in order.
void AppendBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Nothing needs flushing when writing to memory.
void NoFlush(png_structp) {}

// Packs samples of `depth` bits (1..16) big-endian into a row, as PNG stores them.
void PutSample(std::vector<png_byte>& row, int index, int depth, int value) {
  if (depth == 16) {
    row[2 * index] = static_cast<png_byte>(value >> 8);
    row[2 * index + 1] = static_cast<png_byte>(value);
  } else if (depth == 8) {
    row[index] = static_cast<png_byte>(value);
  } else {
    // Below 8 bits, samples are packed first-sample-first from the high bits; at depth 2 index 5
    // starts at bit 10, so it goes in byte 1 shifted left by 8 - 2 - 2 = 4. The row must start
    // zeroed, as the sample is ORed in.
    const int bit = index * depth;
    row[bit / 8] |= static_cast<png_byte>(value << (8 - depth - bit % 8));
  }
}

// Alpha takes the top byte, then red, green and blue.
PixPixel Argb(int a, int r, int g, int b) {
  return static_cast<PixPixel>(a) << 24 | static_cast<PixPixel>(r) << 16 | static_cast<PixPixel>(g) << 8 |
         static_cast<PixPixel>(b);
}

}  // namespace

EncodedImage MakePng(const PngKind& kind, int width, int height) {
  EncodedImage image;
  image.width = width;
  image.height = height;
  const int depth = kind.bitDepth;
  // top is both the largest sample and the mask that keeps pattern values in range: 1 at depth 1,
  // 255 at depth 8.
  const int top = (1 << depth) - 1;                    // largest sample
  // 255 / top is exact below 8 bits: 255 at depth 1, 85 at depth 2, 17 at depth 4; depth 16 keeps
  // the high byte instead.
  const int to8 = depth >= 8 ? 0 : 255 / top;          // low depths scale up exactly
  auto eight = [&](int v) { return depth == 16 ? v >> 8 : (depth == 8 ? v : v * to8); };
  // At depth 8, pixel (1, 2) channel 0 is (37 + 182 + 0 + 14) & 255 = 233.
  auto sample = [&](int x, int y, int c) { return (x * 37 + y * 91 + c * 53 + x * y * 7) & top; };

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &image.bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, depth, kind.colourType,
               kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);

  // Palette: distinct colours; with transparency the first entries get alpha 0, 100, 200.
  const int paletteSize = 1 << (depth < 8 ? depth : 4);
  // 2^depth entries below 8 bits, otherwise 16, so at depth 8 only indices 0 to 15 are used.
  std::vector<png_color> palette(paletteSize);
  for (int i = 0; i < paletteSize; ++i) {
    palette[i] = png_color{static_cast<png_byte>(i * 16 + 5), static_cast<png_byte>(250 - i * 13),
                           static_cast<png_byte>((i * 77) & 0xFF)};
  }
  const png_byte paletteAlpha[3] = {0, 100, 200};
  // A colour key: the sample values of pixel (0, 0) become transparent.
  png_color_16 key{};
  // The key uses raw samples at the file's depth, not 8-bit values; grey images use channel 0.
  key.red = static_cast<png_uint_16>(sample(0, 0, 0));
  key.green = static_cast<png_uint_16>(sample(0, 0, 1));
  key.blue = static_cast<png_uint_16>(sample(0, 0, 2));
  key.gray = static_cast<png_uint_16>(sample(0, 0, 0));
  if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, palette.data(), paletteSize);
    // Only the first three palette entries get alpha; the rest stay opaque.
    if (kind.transparency) png_set_tRNS(png, info, paletteAlpha, 3, nullptr);
  } else if (kind.transparency) {
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // Header chunks, including PLTE and tRNS, are written before any row.
  png_write_info(png, info);

  // 1 for grey and palette, 2 for grey with alpha, 3 for RGB, 4 for RGBA; this also places the
  // alpha channel last.
  const int channels = png_get_channels(png, info);
  std::vector<std::vector<png_byte>> rows(height);
  for (int y = 0; y < height; ++y) {
    rows[y].assign(png_get_rowbytes(png, info), 0);
    for (int x = 0; x < width; ++x) {
      PixPixel expected = 0;
      if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        // Indices cycle through the palette by x + 3y, so palette depth 1 alternates 0 and 1.
        const int index = (x + 3 * y) % paletteSize;
        PutSample(rows[y], x, depth, index);
        const int alpha = kind.transparency && index < 3 ? paletteAlpha[index] : 255;
        expected = Argb(alpha, palette[index].red, palette[index].green, palette[index].blue);
      } else {
        for (int c = 0; c < channels; ++c) PutSample(rows[y], x * channels + c, depth, sample(x, y, c));
        // For grey types there is one value, used for red, green and blue.
        const bool grey = !(kind.colourType & PNG_COLOR_MASK_COLOR);
        const int r = eight(sample(x, y, 0));
        const int g = grey ? r : eight(sample(x, y, 1));
        const int b = grey ? r : eight(sample(x, y, 2));
        int alpha = 255;
        if (kind.colourType & PNG_COLOR_MASK_ALPHA) alpha = eight(sample(x, y, channels - 1));
        // Any pixel whose raw samples equal those of (0, 0) becomes transparent, not just (0, 0)
        // itself.
        const bool keyed = grey ? sample(x, y, 0) == key.gray
                                : sample(x, y, 0) == key.red && sample(x, y, 1) == key.green &&
                                      sample(x, y, 2) == key.blue;
        if (kind.transparency && keyed) alpha = 0;
        expected = Argb(alpha, r, g, b);
      }
      image.pixels.push_back(expected);
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // Full rows are handed over in one call, and libpng makes the Adam7 passes itself when the image
  // is interlaced.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return image;
}

EncodedImage MakeJpeg(int components) {
  constexpr int kSize = 16;
  // Quadrant colours (R, G, B); grey images use R.
  const int quadrant[4][3] = {{200, 40, 40}, {40, 180, 60}, {30, 60, 210}, {230, 220, 90}};
  EncodedImage image;
  image.width = kSize;
  image.height = kSize;

  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and sets buffer and size once compression finishes; the
  // bytes are copied out before the buffer is freed.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kSize;
  info.image_height = kSize;
  info.input_components = components;
  // Four components are written as CMYK.
  info.in_color_space = components == 3 ? JCS_RGB : (components == 1 ? JCS_GRAYSCALE : JCS_CMYK);
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;  // no chroma smearing across quadrants
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(kSize * components);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Quadrant index (y / 8) * 2 + x / 8: 0 top-left, 1 top-right, 2 bottom-left, 3
      // bottom-right; for x = 10, y = 3 it is 1.
      const int* rgb = quadrant[(y / 8) * 2 + x / 8];
      // c % 3 makes the fourth CMYK component repeat the first value.
      for (int c = 0; c < components; ++c) row[x * components + c] = static_cast<JSAMPLE>(rgb[c % 3]);
      if (components == 3) image.pixels.push_back(Argb(255, rgb[0], rgb[1], rgb[2]));
      if (components == 1) image.pixels.push_back(Argb(255, rgb[0], rgb[0], rgb[0]));
      // For CMYK the expected pixel is 0, transparent black.
      if (components == 4) image.pixels.push_back(0);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  image.bytes.assign(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return image;
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads to the end in binary; a file that cannot be opened gives an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
