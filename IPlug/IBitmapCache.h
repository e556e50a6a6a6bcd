// The process-wide bitmap cache of one plug-in library: every decoded image,
// shared by all instances of the library, kept until the library unloads.
// Keyed by resource id within the module the image came from (in a plug-in
// library that is always the library itself; a test program may hold the
// editors of several plug-ins); the first entry for a key wins.
//
// Threads: any; lookup and insertion each take the cache's lock (two threads
// that miss the same id at once both decode, and the later entry is never
// found; nothing is lost or freed twice).
#pragma once

class PixBitmap;

namespace IBitmapCache {

// The cached bitmap of a module's resource id, or null.
PixBitmap* Find(const void* module, int resourceId);
// Takes ownership; a null bitmap is refused.
void Insert(const void* module, int resourceId, PixBitmap* bitmap);
// KeepBitmap: an entry without a module or id (-1).
void Keep(PixBitmap* bitmap);
// DropBitmap: removes and deletes the first entry holding bitmap; a bitmap not
// in the cache is left alone.
void Drop(PixBitmap* bitmap);
// Entries held (for tests and diagnostics).
int Size();

}  // namespace IBitmapCache
