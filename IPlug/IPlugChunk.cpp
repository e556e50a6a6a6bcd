/*
 * Byte storage for saved state: growth reports allocation failure as false instead of throwing,
 * and reads are checked against the size.
 */
#include "IPlugChunk.h"

#include <cstring>
#include <new>
#include <stdexcept>

bool IPlugChunk::Append(const void* data, int size) {
  if (size < 0) return false;
  try {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

bool IPlugChunk::Resize(int size) {
  if (size < 0) return false;
  try {
    mBytes.resize(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

bool IPlugChunk::Read(int position, void* out, int size) const {
  // Both values are widened to size_t before adding, so the sum cannot overflow int; e.g. position
  // 8 with size 8 in a 12-byte chunk is refused.
  if (position < 0 || size < 0 || static_cast<size_t>(position) + static_cast<size_t>(size) > mBytes.size()) {
    return false;
  }
  std::memcpy(out, mBytes.data() + position, static_cast<size_t>(size));
  return true;
}
