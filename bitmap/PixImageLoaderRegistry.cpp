// The file loaders by format, for file dialogs and loading by name. Constant
// data, so the list exists before any static initialiser runs.
#include <strings.h>

#include <initializer_list>

#include "PixImageLoaders.h"

namespace {

// The tail from the last '.', '/' or '\' after the first character on; the
// whole path when there is none.
const char* Extension(const char* path) {
  const char* tail = path;
  for (const char* p = path; *p; ++p) {
    if (p != path && (*p == '.' || *p == '/' || *p == '\\')) tail = p;
  }
  return tail;
}

bool HasExtension(const char* path, std::initializer_list<const char*> extensions) {
  const char* extension = Extension(path);
  for (const char* candidate : extensions) {
    if (strcasecmp(extension, candidate) == 0) return true;
  }
  return false;
}

PixBitmap* LoadPng(const char* path, bool checkExtension, PixBitmap* target) {
  if (!path || (checkExtension && !HasExtension(path, {".png"}))) return nullptr;
  return PixLoadPngFile(path, target);
}

PixBitmap* LoadJpeg(const char* path, bool checkExtension, PixBitmap* target) {
  if (!path || (checkExtension && !HasExtension(path, {".jpg", ".jpeg", ".jfif"}))) return nullptr;
  return PixLoadJpegFile(path, target);
}

const char* DescribePng() { return "PNG files (*.PNG)\0*.PNG\0"; }
const char* DescribeJpeg() { return "JPEG files (*.JPG;*.JPEG;*.JFIF)\0*.JPG;*.JPEG;*.JFIF\0"; }

const PixImageLoader kJpegLoader{LoadJpeg, DescribeJpeg, nullptr};
const PixImageLoader kPngLoader{LoadPng, DescribePng, &kJpegLoader};

}  // namespace

const PixImageLoader* PixImageLoaderList() { return &kPngLoader; }
