// Watches the floating-point status of the calling thread (x86-64 MXCSR) for
// a denormal operand or an underflow while it lives, and leaves the status as
// it found it. It arms only where that watch is sound; elsewhere (or on other
// CPUs) callers take their tested path.
#pragma once

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

class DenormalWatch {
 public:
#if defined(__x86_64__)
  DenormalWatch() : saved_(_mm_getcsr()) {
    // Only with both exceptions masked (no trap), subnormals computed as such
    // (treated as zero they raise no flag) and rounding to nearest (rounding
    // down, x - x is -0).
    armed_ = (saved_ & (kDenormalsAreZero | kFlushToZero | kRoundingMode)) == 0 &&
             (saved_ & (kDenormalMasked | kUnderflowMasked)) == (kDenormalMasked | kUnderflowMasked);
    if (armed_) _mm_setcsr(saved_ & ~(kDenormalFlag | kUnderflowFlag));
  }
  ~DenormalWatch() { _mm_setcsr(saved_); }
  bool Armed() const { return armed_; }
  // Since the watch began. Only meaningful when armed.
  bool Tripped() const { return (_mm_getcsr() & (kDenormalFlag | kUnderflowFlag)) != 0; }

 private:
  static constexpr unsigned kDenormalFlag = 1u << 1, kUnderflowFlag = 1u << 4, kDenormalsAreZero = 1u << 6,
                            kDenormalMasked = 1u << 8, kUnderflowMasked = 1u << 11, kRoundingMode = 3u << 13,
                            kFlushToZero = 1u << 15;
  unsigned saved_;
  bool armed_;
#else
  DenormalWatch() = default;
  bool Armed() const { return false; }
  bool Tripped() const { return true; }
#endif

  DenormalWatch(const DenormalWatch&) = delete;
  DenormalWatch& operator=(const DenormalWatch&) = delete;
};
