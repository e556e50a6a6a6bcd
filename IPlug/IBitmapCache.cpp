/*
 * Implements the bitmap cache as a lock-protected vector of entries that own their bitmaps, held
 * in a function-local static created on first use. Find scans linearly for the first entry
 * matching both module and id. Drop removes the first entry holding a given pointer, which
 * destroys that bitmap.
 */
#include "IBitmapCache.h"

#include <memory>
#include <utility>
#include <vector>

#include "IPlugLock.h"
#include "PixBitmap.h"

namespace {

// An owning entry: erasing it from the vector deletes its bitmap.
struct Entry {
  const void* module;
  int resourceId;
  std::unique_ptr<PixBitmap> bitmap;
};

// One per library; its destructor, run when the library unloads (after every
// instance is gone), deletes every bitmap.
struct Cache {
  IPlugLock lock;
  std::vector<Entry> entries;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

namespace IBitmapCache {

PixBitmap* Find(const void* module, int resourceId) {
  Cache& cache = TheCache();
  IPlugLockGuard guard(cache.lock);
  for (const Entry& entry : cache.entries) {
    if (entry.module == module && entry.resourceId == resourceId) return entry.bitmap.get();
  }
  return nullptr;
}

void Insert(const void* module, int resourceId, PixBitmap* bitmap) {
  if (!bitmap) return;
  std::unique_ptr<PixBitmap> owned(bitmap);
  Cache& cache = TheCache();
  IPlugLockGuard guard(cache.lock);
  cache.entries.push_back({module, resourceId, std::move(owned)});
}

// Such entries stay alive until Drop or unload, and Find reaches them only when asked for a null
// module with id -1.
void Keep(PixBitmap* bitmap) { Insert(nullptr, -1, bitmap); }

void Drop(PixBitmap* bitmap) {
  Cache& cache = TheCache();
  IPlugLockGuard guard(cache.lock);
  for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
    if (it->bitmap.get() == bitmap) {
      cache.entries.erase(it);
      return;
    }
  }
}

int Size() {
  Cache& cache = TheCache();
  IPlugLockGuard guard(cache.lock);
  return static_cast<int>(cache.entries.size());
}

}  // namespace IBitmapCache
