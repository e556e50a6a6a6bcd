// JPEG through libjpeg (API 62), one output row at a time. Errors jump back to
// the step that caused them; warnings and messages are dropped.
#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "PixDecodeTarget.h"
#include "PixImageLoaders.h"
#include "PixResource.h"

namespace {

// Memory input shorter than this is refused before libjpeg sees it.
constexpr int kMinimumBytes = 8;

// pub comes first so that the jpeg_error_mgr pointer libjpeg holds can be cast back to the whole
// ErrorManager to reach the jump buffer.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg's error_exit must not return; this jumps back to the setjmp in Guarded, which then
// answers false.
void ExitToCaller(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void IgnoreMessage(j_common_ptr) {}
void IgnoreEmit(j_common_ptr, int) {}
void IgnoreFormat(j_common_ptr, char*) {}
// Clears only the warning count and message code; there is no other error state to reset.
void ResetErrors(j_common_ptr info) {
  info->err->num_warnings = 0;
  info->err->msg_code = 0;
}

// The encoded image in memory. Running out hands libjpeg an end-of-image
// marker, so a truncated image ends as if complete.
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// Nothing to open or close, because the bytes belong to the caller and must stay valid until
// Decode ends.
void KeepSource(j_decompress_ptr) {}
// Called whenever the buffer runs dry. It answers TRUE every time with a fresh end marker, so the
// decoder never stalls.
boolean FillWithEnd(j_decompress_ptr info) {
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}
// A skip past the end stops at the end of the buffer; the next read then calls FillWithEnd.
void SkipInput(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  const std::size_t skip = static_cast<std::size_t>(count) < info->src->bytes_in_buffer
                               ? static_cast<std::size_t>(count)
                               : info->src->bytes_in_buffer;
  info->src->next_input_byte += skip;
  info->src->bytes_in_buffer -= skip;
}

// Used once, in this order: construct, attach one source with ReadFromMemory or ReadFromFile, then
// Decode. The destructor releases the decompressor and everything allocated in its pools.
class JpegReader {
 public:
  JpegReader() {
    // err must be set before jpeg_create_decompress, because libjpeg reports any error during
    // creation through it.
    std::memset(&mInfo, 0, sizeof mInfo);
    mInfo.err = jpeg_std_error(&mErrors.pub);
    mErrors.pub.error_exit = ExitToCaller;
    mErrors.pub.emit_message = IgnoreEmit;
    mErrors.pub.output_message = IgnoreMessage;
    mErrors.pub.format_message = IgnoreFormat;
    mErrors.pub.reset_error_mgr = ResetErrors;
    // If creation jumps back, mReady stays false and both Read methods refuse.
    mReady = Guarded([this] { jpeg_create_decompress(&mInfo); });
  }
  ~JpegReader() { jpeg_destroy_decompress(&mInfo); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  bool ReadFromMemory(const void* data, int size) {
    return mReady && Guarded([this, data, size] {
             // Kept in the permanent pool so it lives as long as the decompressor; only a pointer
             // to the caller's data is stored, not a copy.
             auto* source = static_cast<jpeg_source_mgr*>(
                 (*mInfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&mInfo), JPOOL_PERMANENT,
                                           sizeof(jpeg_source_mgr)));
             source->next_input_byte = static_cast<const JOCTET*>(data);
             source->bytes_in_buffer = static_cast<std::size_t>(size);
             source->init_source = KeepSource;
             source->fill_input_buffer = FillWithEnd;
             source->skip_input_data = SkipInput;
             // The restart resynchronisation is libjpeg's own default.
             source->resync_to_restart = jpeg_resync_to_restart;
             source->term_source = KeepSource;
             mInfo.src = source;
           });
  }

  // The FILE stays owned by the caller and must stay open until Decode returns.
  bool ReadFromFile(std::FILE* file) {
    return mReady && Guarded([this, file] { jpeg_stdio_src(&mInfo, file); });
  }

  PixBitmap* Decode(PixBitmap* target);

 private:
  // Runs one libjpeg step; false when libjpeg reported an error and jumped
  // back. Steps hold only trivially destructible locals, as the jump skips them.
  template <class Step>
  bool Guarded(const Step& step) {
    if (setjmp(mErrors.jump)) return false;
    step();
    return true;
  }

  jpeg_decompress_struct mInfo;
  ErrorManager mErrors;
  bool mReady = false;
};

// Three components are R, G, B and one is grey; any other count (CMYK) leaves
// the row transparent black.
void ConvertRow(const JSAMPLE* in, int components, int width, PixPixel* out) {
  for (int x = 0; x < width; ++x) {
    if (components == 3) {
      const JSAMPLE* p = in + 3 * x;
      out[x] = 0xFF000000u | PixPixel{p[0]} << 16 | PixPixel{p[1]} << 8 | PixPixel{p[2]};
    } else if (components == 1) {
      // Grey is copied into R, G and B; for example, 0x40 becomes 0xFF404040.
      out[x] = 0xFF000000u | PixPixel{in[x]} * 0x010101u;
    } else {
      out[x] = 0;
    }
  }
}

PixBitmap* JpegReader::Decode(PixBitmap* target) {
  JSAMPARRAY row = nullptr;
  // Header, start and the row buffer form one guarded step, so a damaged header fails before any
  // bitmap is created.
  if (!Guarded([this, &row] {
        jpeg_read_header(&mInfo, TRUE);
        jpeg_start_decompress(&mInfo);
        // One row of output_width × output_components samples in the image pool, which libjpeg
        // frees itself.
        row = (*mInfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&mInfo), JPOOL_IMAGE,
                                         mInfo.output_width * mInfo.output_components, 1);
      })) {
    return nullptr;
  }
  // Created only after the size is known. If Decode then answers null, a bitmap it created is
  // deleted with out, while a caller's target is left resized.
  PixDecodeTarget out(target);
  PixBitmap* bitmap = out.Prepare(static_cast<int>(mInfo.output_width), static_cast<int>(mInfo.output_height));
  if (!bitmap) return nullptr;
  bool complete = true;
  const bool decoded = Guarded([this, bitmap, row, &complete] {
    while (mInfo.output_scanline < mInfo.output_height) {
      // The destination row is taken before reading, because jpeg_read_scanlines advances
      // output_scanline.
      PixPixel* pixels = PixRow(*bitmap, static_cast<int>(mInfo.output_scanline));
      // Any count other than one ends the loop without jpeg_finish_decompress, and the result is
      // null.
      if (jpeg_read_scanlines(&mInfo, row, 1) != 1) {
        complete = false;
        return;
      }
      ConvertRow(row[0], mInfo.output_components, static_cast<int>(mInfo.output_width), pixels);
    }
    jpeg_finish_decompress(&mInfo);
  });
  // Both a libjpeg error and a short read give null.
  return decoded && complete ? out.Release() : nullptr;
}

}  // namespace

PixBitmap* PixDecodeJpegMemory(const void* data, int size, PixBitmap* target) {
  if (!data || size < kMinimumBytes) return nullptr;
  JpegReader reader;
  return reader.ReadFromMemory(data, size) ? reader.Decode(target) : nullptr;
}

PixBitmap* PixLoadJpegResource(void* module, int resourceId, PixBitmap* target) {
  int size = 0;
  // PixFindResource reports the resource's length through size.
  const void* data = PixFindResource(module, resourceId, "JPG", &size);
  return data ? PixDecodeJpegMemory(data, size, target) : nullptr;
}

PixBitmap* PixLoadJpegFile(const char* path, PixBitmap* target) {
  if (!path) return nullptr;
  // reader is declared after file, so the decoder is destroyed before the file is closed.
  PixFile file = PixOpenFileForReading(path);
  if (!file) return nullptr;
  JpegReader reader;
  return reader.ReadFromFile(file.get()) ? reader.Decode(target) : nullptr;
}
