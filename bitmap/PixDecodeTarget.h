// Internal to the image loaders: the bitmap a decoder fills and the file it reads.
#pragma once

#include <cstdio>
#include <memory>

#include "PixBitmap.h"

// The caller's target, or a bitmap created for the image that is deleted
// again unless the decode succeeds.
class PixDecodeTarget {
 public:
  explicit PixDecodeTarget(PixBitmap* target) : mTarget(target) {}

  // The bitmap resized to the image, or null when it cannot take that size.
  PixBitmap* Prepare(int width, int height);
  // Hands the filled bitmap to the caller.
  PixBitmap* Release() { return mCreated ? mCreated.release() : mTarget; }

 private:
  PixBitmap* mTarget;
  std::unique_ptr<PixBitmap> mCreated;
};

struct PixFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using PixFile = std::unique_ptr<std::FILE, PixFileCloser>;

// Opens a UTF-8 path for binary reading (one file per platform).
PixFile PixOpenFileForReading(const char* path);
