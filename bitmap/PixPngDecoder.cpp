// PNG through libpng. Rows decode straight into the bitmap, already in PixPixel
// byte order (B, G, R, A), whatever the colour type, depth or interlacing.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "PixDecodeTarget.h"
#include "PixImageLoaders.h"
#include "PixResource.h"

namespace {

constexpr int kSignatureBytes = 8;

// Runs one libpng step; false when libpng reported an error and jumped back.
// Steps hold only trivially destructible locals, as the jump skips them.
template <class Step>
bool Guarded(png_structp png, const Step& step) {
  if (setjmp(png_jmpbuf(png))) return false;
  step();
  return true;
}

class PngReader {
 public:
  // The version libpng was compiled against; libpng refuses older texts.
  PngReader() : mPng(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)) {
    if (mPng) mInfo = png_create_info_struct(mPng);
  }
  ~PngReader() {
    if (mPng) png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr);
  }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool Ready() const { return mPng && mInfo; }
  png_structp Png() const { return mPng; }

  PixBitmap* Decode(PixBitmap* target);

 private:
  void RequestBgra();

  png_structp mPng = nullptr;
  png_infop mInfo = nullptr;
};

// Brings every colour type and depth to 8-bit B, G, R, A; images without
// alpha get 255.
void PngReader::RequestBgra() {
  png_read_info(mPng, mInfo);
  const int type = png_get_color_type(mPng, mInfo);
  const int depth = png_get_bit_depth(mPng, mInfo);
  const bool transparency = png_get_valid(mPng, mInfo, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_PALETTE || (type == PNG_COLOR_TYPE_GRAY && depth < 8)) png_set_expand(mPng);
  if (transparency) png_set_tRNS_to_alpha(mPng);
  if (depth == 16) png_set_strip_16(mPng);
  if (depth < 8) png_set_packing(mPng);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(mPng);
  png_set_bgr(mPng);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(mPng, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(mPng);
  png_read_update_info(mPng, mInfo);
}

PixBitmap* PngReader::Decode(PixBitmap* target) {
  if (!Guarded(mPng, [this] { RequestBgra(); })) return nullptr;
  const png_uint_32 width = png_get_image_width(mPng, mInfo);
  const png_uint_32 height = png_get_image_height(mPng, mInfo);
  if (png_get_rowbytes(mPng, mInfo) != static_cast<png_size_t>(width) * 4) return nullptr;

  PixDecodeTarget out(target);
  PixBitmap* bitmap = out.Prepare(static_cast<int>(width), static_cast<int>(height));
  if (!bitmap) return nullptr;
  std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[height]);
  if (!rows) return nullptr;
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(PixRow(*bitmap, static_cast<int>(y)));
  png_bytepp rowList = rows.get();
  if (!Guarded(mPng, [this, rowList] { png_read_image(mPng, rowList); })) return nullptr;
  return out.Release();
}

// The encoded image in memory. Reads past the end yield zeros, which libpng
// rejects as a damaged stream.
struct PixMemorySource {
  const unsigned char* next;
  int left;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* source = static_cast<PixMemorySource*>(png_get_io_ptr(png));
  std::memset(out, 0, count);
  const png_size_t take = std::min<png_size_t>(count, static_cast<png_size_t>(source->left));
  std::memcpy(out, source->next, take);
  source->next += take;
  source->left -= static_cast<int>(take);
}

}  // namespace

PixBitmap* PixDecodePngMemory(const void* data, int size, PixBitmap* target) {
  if (!data || size < kSignatureBytes) return nullptr;
  if (png_sig_cmp(static_cast<png_const_bytep>(data), 0, kSignatureBytes) != 0) return nullptr;
  PngReader reader;
  if (!reader.Ready()) return nullptr;
  PixMemorySource source{static_cast<const unsigned char*>(data), size};
  png_set_read_fn(reader.Png(), &source, ReadFromMemory);
  return reader.Decode(target);
}

PixBitmap* PixLoadPngResource(void* module, int resourceId, PixBitmap* target) {
  int size = 0;
  const void* data = PixFindResource(module, resourceId, "PNG", &size);
  return data ? PixDecodePngMemory(data, size, target) : nullptr;
}

PixBitmap* PixLoadPngFile(const char* path, PixBitmap* target) {
  if (!path) return nullptr;
  PixFile file = PixOpenFileForReading(path);
  if (!file) return nullptr;
  png_byte signature[kSignatureBytes];
  if (std::fread(signature, 1, kSignatureBytes, file.get()) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
    return nullptr;
  }
  PngReader reader;
  if (!reader.Ready()) return nullptr;
  png_init_io(reader.Png(), file.get());
  png_set_sig_bytes(reader.Png(), kSignatureBytes);
  return reader.Decode(target);
}
