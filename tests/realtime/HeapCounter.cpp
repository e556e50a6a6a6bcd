/*
 * Counts heap allocations process-wide by replacing every global operator new and delete form and,
 * when FERN_WRAP_MALLOC is defined, the linker-wrapped malloc, calloc and realloc. Each allocation
 * path calls Note, which adds to one shared counter only while armed. Constructing a HeapCounter
 * zeroes the count and arms it, Count reads it, and destruction disarms it. Frees are never
 * counted. Two live counters share the one count, and whichever is destroyed first disarms it.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(FERN_WRAP_MALLOC)
// The linker sends the statically linked code's malloc, calloc and realloc
// to the __wrap_ functions below (-Wl,--wrap=...); __real_ are the originals.
extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
}
#endif

namespace {

std::atomic<int> gArmed{0};
std::atomic<long> gAllocations{0};

void Note() {
  if (gArmed.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}

#if defined(FERN_WRAP_MALLOC)
// Calls __real_malloc directly, so an operator new that Allocate has already noted is not counted
// a second time by __wrap_malloc.
void* RawMalloc(std::size_t size) { return __real_malloc(size); }
#else
void* RawMalloc(std::size_t size) { return std::malloc(size); }
#endif

void* Allocate(std::size_t size) {
  Note();
  // A zero-byte request asks for one byte, because malloc(0) may return null and would then throw
  // bad_alloc for a valid new of size 0.
  if (void* p = RawMalloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  Note();
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment: size 100 with alignment 64
  // gives (100 + 63) / 64 * 64 = 128; size 0 gives 0 and asks for one alignment unit.
  const std::size_t rounded = (size + align - 1) / align * align;
#if defined(_WIN32)
  if (void* p = _aligned_malloc(rounded ? rounded : align, align)) return p;
#else
  if (void* p = std::aligned_alloc(align, rounded ? rounded : align)) return p;
#endif
  throw std::bad_alloc();
}

void FreeAligned(void* p) {
#if defined(_WIN32)
  _aligned_free(p);
#else
  // Memory from aligned_alloc is released with free; _aligned_malloc memory on Windows needs
  // _aligned_free.
  std::free(p);
#endif
}

}  // namespace

HeapCounter::HeapCounter() {
  gAllocations.store(0);
  gArmed.store(1);
}

HeapCounter::~HeapCounter() { gArmed.store(0); }

long HeapCounter::Count() const { return gAllocations.load(); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Turns a failed allocation's bad_alloc into null; the attempt is still counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }

// Plain and sized forms free with std::free because Allocate got the memory from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }

#if defined(FERN_WRAP_MALLOC)
extern "C" {
void* __wrap_malloc(std::size_t size) {
  Note();
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  Note();
  return __real_calloc(count, size);
}
void* __wrap_realloc(void* p, std::size_t size) {
  Note();
  return __real_realloc(p, size);
}
}
#endif
