// A growable byte buffer holding saved parameter values. Values are stored in
// the machine's byte order (little-endian on every target).
#pragma once

#include <cstdint>
#include <vector>

class IPlugChunk {
 public:
  void Clear() { mBytes.clear(); }
  // The appends and Resize answer false (and leave the chunk as it was) when
  // memory runs out.
  bool AppendInt32(int32_t v) { return Append(&v, sizeof v); }
  bool AppendDouble(double v) { return Append(&v, sizeof v); }
  bool Append(const void* data, int size);
  // New bytes are zero.
  bool Resize(int size);
  // Reads size bytes at a byte position; false when they are not all inside.
  bool Read(int position, void* out, int size) const;

  int Size() const { return static_cast<int>(mBytes.size()); }
  uint8_t* Data() { return mBytes.data(); }
  const uint8_t* Data() const { return mBytes.data(); }

 private:
  std::vector<uint8_t> mBytes;
};
