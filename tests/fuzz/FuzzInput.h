// Reads a fuzz input from the front, in the order the harness asks for
// values, so that a seed can be written by hand (tests/fuzz/make_seeds.py).
// Integers are little-endian; past the end every read gives zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

  bool Empty() const { return mPos >= mSize; }

  uint8_t U8() { return static_cast<uint8_t>(Bits(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Bits(2)); }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Bits(4))); }
  int64_t I64() { return static_cast<int64_t>(Bits(8)); }
  float F32() {
    uint32_t bits = static_cast<uint32_t>(Bits(4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double F64() {
    uint64_t bits = Bits(8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // Copies up to n bytes into out and zero-fills the rest.
  void Bytes(void* out, size_t n) {
    if (n == 0) return;
    size_t have = mPos < mSize ? mSize - mPos : 0;
    size_t take = n < have ? n : have;
    if (take) std::memcpy(out, mData + mPos, take);
    std::memset(static_cast<uint8_t*>(out) + take, 0, n - take);
    mPos += take;
  }

 private:
  uint64_t Bits(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes && mPos < mSize; ++i) v |= static_cast<uint64_t>(mData[mPos++]) << (8 * i);
    return v;
  }

  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};
