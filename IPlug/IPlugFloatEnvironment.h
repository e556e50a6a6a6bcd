// The floating-point environment every call from the host runs in: all
// exceptions masked, rounding to nearest, subnormals kept as they are. Hosts
// often run their audio threads with flush-to-zero and denormals-are-zero,
// which would change the filters' tiny results (and keep their fast path
// away); one with an exception unmasked would trap on a NaN sample. A host
// already in that environment pays one read of the control register; any
// other gets its own environment, flags included, back on return.
#pragma once

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

class IPlugFloatEnvironment {
 public:
#if defined(__x86_64__)
  IPlugFloatEnvironment() : saved_(_mm_getcsr()) {
    changed_ = (saved_ & ~kFlags) != kStandard;
    if (changed_) _mm_setcsr(kStandard);
  }
  ~IPlugFloatEnvironment() {
    if (changed_) _mm_setcsr(saved_);
  }

 private:
  // MXCSR: the six exception masks set, nothing else; the low six bits are
  // the sticky flags.
  static constexpr unsigned kStandard = 0x1f80, kFlags = 0x3f;
  unsigned saved_;
  bool changed_;
#endif

 public:
  IPlugFloatEnvironment(const IPlugFloatEnvironment&) = delete;
  IPlugFloatEnvironment& operator=(const IPlugFloatEnvironment&) = delete;
};
