// The process-wide bitmap cache of one plug-in library: every decoded image,
// shared by all instances of the library, kept until the library unloads.
// Keyed by resource id; the first entry for an id wins.
//
// Threads: any; lookup and insertion each take the cache's lock (two threads
// that miss the same id at once both decode, and the later entry is never
// found; nothing is lost or freed twice).
#pragma once

class PixBitmap;

namespace IBitmapCache {

// The cached bitmap of an id, or null.
PixBitmap* Find(int resourceId);
// Takes ownership; a null bitmap is refused.
void Insert(int resourceId, PixBitmap* bitmap);
// KeepBitmap: an entry without an id (-1).
void Keep(PixBitmap* bitmap);
// DropBitmap: removes and deletes the first entry holding bitmap; a bitmap not
// in the cache is left alone.
void Drop(PixBitmap* bitmap);
// Entries held (for tests and diagnostics).
int Size();

}  // namespace IBitmapCache
