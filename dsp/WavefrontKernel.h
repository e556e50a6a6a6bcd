// The wavefront cascade kernel, generic over an instruction-set traits class.
// Included only by the Wavefront_<isa>.cpp files, each compiled with its own
// instruction-set flags. Everything here is instantiated with a traits type
// local to that file and must stay free of standard-library code, so that no
// inline function built for a wider instruction set can be shared with
// baseline code by the linker.
#pragma once

#include "Wavefront.h"

#include <xmmintrin.h>

#define WAVEFRONT_INLINE inline __attribute__((always_inline))

// MXCSR denormal-operand and underflow flags.
constexpr unsigned kSubnormalFlags = (1u << 1) | (1u << 4);
// Inputs this small make subnormal products likely within a chunk (the bits
// of 2^-100 as a float), and -0.
constexpr float kTinyInput = 0x1p-100f;
constexpr int kTinyInputBits = (127 - 100) << 23;
constexpr int kNegativeZeroBits = static_cast<int>(0x80000000u);

// G vectors of sections, C channels through them side by side. Without
// kTested the steps skip the flush test (see WavefrontKernels::untested).
template <class Isa, int G, int C, bool kTested = true>
struct WavefrontKernel {
  using V = typename Isa::Vec;
  using M = typename Isa::Mask;
  static constexpr int W = Isa::kWidth;
  static constexpr int kSkew = 2;
  static_assert(W <= 16, "lane sets are 32-bit masks");
  using Regs = V[C][G];
  // While ramping up after a reset, each channel's sections 0..last have had
  // their first sample.
  struct Busy {
    int last[C];
  };

  const float* co;
  int lanes;
  int delay;  // steps from a sample entering the first section to it leaving the last
  bool outputInLowestLane;
  typename Isa::LaneIndex outLane;
  const float* in[C];
  float* out[C];
  int age[C];
  Regs x1, x2, y1, y2;

  WAVEFRONT_INLINE explicit WavefrontKernel(const WavefrontGroup& group)
      : co(group.coefficients),
        lanes(group.lanes),
        delay(kSkew * (group.lanes - 1)),
        outputInLowestLane(group.lanes == G * W),
        outLane(Isa::MakeLaneIndex(G * W - group.lanes)) {}

  // Sections first..last of the group, as the lanes of vector g that hold
  // them. Section i sits in vector i / W, lane W - 1 - i % W.
  static WAVEFRONT_INLINE M VectorMask(int first, int last, int g) {
    const int lo = first > g * W ? first - g * W : 0;
    const int hi = last < g * W + W - 1 ? last - g * W : W - 1;
    if (lo > hi) return Isa::MaskFromBits(0);
    return Isa::MaskFromBits(((2u << (W - 1 - lo)) - 1) & ~((1u << (W - 1 - hi)) - 1));
  }
  WAVEFRONT_INLINE Busy BusyAt(int step) const {
    Busy busy;
    for (int c = 0; c < C; ++c) {
      const int last = (age[c] + step) / kSkew;
      busy.last[c] = last < lanes - 1 ? last : lanes - 1;
    }
    return busy;
  }

  WAVEFRONT_INLINE void Load(int c, const float* history) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      x1[c][g] = Isa::Load(history + (g * 4 + 0) * W);
      x2[c][g] = Isa::Load(history + (g * 4 + 1) * W);
      y1[c][g] = Isa::Load(history + (g * 4 + 2) * W);
      y2[c][g] = Isa::Load(history + (g * 4 + 3) * W);
    }
  }
  WAVEFRONT_INLINE void Store(int c, float* history) const {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      Isa::Store(history + (g * 4 + 0) * W, x1[c][g]);
      Isa::Store(history + (g * 4 + 1) * W, x2[c][g]);
      Isa::Store(history + (g * 4 + 2) * W, y1[c][g]);
      Isa::Store(history + (g * 4 + 3) * W, y2[c][g]);
    }
  }

  WAVEFRONT_INLINE V Coefficient(int g, int k) const { return Isa::Load(co + (g * 5 + k) * W); }
  // Hides where the coefficients are, so the compiler reads them from memory
  // (L1) on every step instead of hoisting them into registers and spilling
  // the history.
  WAVEFRONT_INLINE void ReloadCoefficients() { __asm__("" : "+r"(co)); }

  // The scalar recursion, lane by lane, in the scalar order.
  WAVEFRONT_INLINE V Filter(int g, V x, V px1, V px2, V py1, V py2) const {
    V acc = Isa::Mul(Coefficient(g, 0), x);
    acc = Isa::Add(acc, Isa::Mul(Coefficient(g, 1), px1));
    acc = Isa::Add(acc, Isa::Mul(Coefficient(g, 2), px2));
    acc = Isa::Sub(acc, Isa::Mul(Coefficient(g, 3), py1));
    return Isa::Sub(acc, Isa::Mul(Coefficient(g, 4), py2));
  }

  // Zero and subnormal outputs become +0. The tested kernels run where such
  // outputs come often (tiny signals, decaying tails), so they flush every
  // output without a branch that would mispredict; spare lanes output 1
  // forever and are never touched. Untested kernels leave it all to the
  // floating-point flags.
  static WAVEFRONT_INLINE V Flushed(V y) {
    if constexpr (kTested) return Isa::Flush(y);
    return y;
  }

  // Where a step's output goes: kCheck works it out at run time, the others
  // are for the main loop, where it is known before the loop starts.
  enum class Out { kCheck, kNone, kLowestLane, kOtherLane };

  // The last section's output. A full last vector has it in its lowest lane,
  // which a scalar store takes as it is.
  template <Out kOut>
  WAVEFRONT_INLINE void Emit(int step, const Regs& ys) {
    if constexpr (kOut == Out::kCheck) {
      if (step < delay) return;
      if (outputInLowestLane)
        Emit<Out::kLowestLane>(step, ys);
      else
        Emit<Out::kOtherLane>(step, ys);
    } else if constexpr (kOut != Out::kNone) {
#pragma GCC unroll 2
      for (int c = 0; c < C; ++c) {
        if constexpr (kOut == Out::kLowestLane)
          Isa::StoreLowest(out[c] + (step - delay), ys[c][G - 1]);
        else
          Isa::StoreLane(out[c] + (step - delay), ys[c][G - 1], outLane);
      }
    }
  }

  // One step of the running pipeline. The new input and output overwrite the
  // oldest history (px2, py2), so the caller swaps the roles of the registers
  // on the next step instead of moving them. While ramping up after a reset,
  // lanes outside `busy` keep their history; they only ever feed each other.
  template <bool kRamping, Out kOut>
  WAVEFRONT_INLINE void Step(int t, const Busy& busy, Regs& px1, Regs& px2, Regs& py1, Regs& py2) {
    ReloadCoefficients();
#pragma GCC unroll 8
    for (int g = G - 1; g >= 0; --g) {
#pragma GCC unroll 2
      for (int c = 0; c < C; ++c) {
        const V x = Isa::ShiftIn(py2[c][g], g > 0 ? py2[c][g - 1] : Isa::Broadcast(in[c][t]));
        const V y = Flushed(Filter(g, x, px1[c][g], px2[c][g], py1[c][g], py2[c][g]));
        if constexpr (kRamping) {
          const M on = VectorMask(0, busy.last[c], g);
          const V oldX1 = px1[c][g], oldY1 = py1[c][g];
          px1[c][g] = Isa::Select(on, oldX1, px2[c][g]);
          px2[c][g] = Isa::Select(on, x, oldX1);
          py1[c][g] = Isa::Select(on, oldY1, py2[c][g]);
          py2[c][g] = Isa::Select(on, y, oldY1);
        } else {
          px2[c][g] = x;
          py2[c][g] = y;
        }
      }
    }
    Emit<kOut>(t, py2);
  }

  WAVEFRONT_INLINE void SwapRoles() {
    for (int c = 0; c < C; ++c)
#pragma GCC unroll 8
      for (int g = 0; g < G; ++g) {
        const V x = x1[c][g], y = y1[c][g];
        x1[c][g] = x2[c][g];
        x2[c][g] = x;
        y1[c][g] = y2[c][g];
        y2[c][g] = y;
      }
  }

  // Steps [t, end), all ramping or none; the roles end up as they started.
  template <bool kRamping, Out kOut>
  WAVEFRONT_INLINE int Steps(int t, int end) {
    const Busy none{};
    for (; t + 1 < end; t += 2) {
      Step<kRamping, kOut>(t, kRamping ? BusyAt(t) : none, x1, x2, y1, y2);
      Step<kRamping, kOut>(t + 1, kRamping ? BusyAt(t + 1) : none, x2, x1, y2, y1);
    }
    if (t < end) {
      Step<kRamping, kOut>(t, kRamping ? BusyAt(t) : none, x1, x2, y1, y2);
      SwapRoles();
      ++t;
    }
    return t;
  }

  // Draining a copy of the pipeline after the block's last input: vectors
  // below Lo have no lane left with a sample, nor feed one.
  template <int Lo>
  WAVEFRONT_INLINE void DrainStep(int t) {
    ReloadCoefficients();
#pragma GCC unroll 8
    for (int g = G - 1; g >= Lo; --g) {
#pragma GCC unroll 2
      for (int c = 0; c < C; ++c) {
        const V x = Isa::ShiftIn(y2[c][g], g > 0 ? y2[c][g - 1] : Isa::Broadcast(0.0f));
        const V y = Flushed(Filter(g, x, x1[c][g], x2[c][g], y1[c][g], y2[c][g]));
        x2[c][g] = x1[c][g];
        x1[c][g] = x;
        y2[c][g] = y1[c][g];
        y1[c][g] = y;
      }
    }
    Emit<Out::kCheck>(t, y1);
  }

  // Vector P's last section takes its last sample at step frames - 3 + 2 (P + 1) W;
  // the vector runs one step more so that the next vector's first section, two
  // steps behind, still finds that output in y2.
  template <int P>
  WAVEFRONT_INLINE void Drain(int frames) {
    const int steps = frames + delay;
    const int begin = P == 0 ? frames : frames - 1 + 2 * P * W;
    const int end = frames - 1 + 2 * (P + 1) * W < steps ? frames - 1 + 2 * (P + 1) * W : steps;
    for (int t = begin; t < end; ++t) DrainStep<P>(t);
    if constexpr (P + 1 < G) Drain<P + 1>(frames);
  }

  // A drain that starts before some channel's ramp-up is over: lanes that
  // have not yet had their first sample keep their history until they do.
  WAVEFRONT_INLINE void RampingDrainStep(int t, const Busy& busy) {
#pragma GCC unroll 8
    for (int g = G - 1; g >= 0; --g) {
      for (int c = 0; c < C; ++c) {
        const M on = VectorMask(0, busy.last[c], g);
        const V x = Isa::ShiftIn(y2[c][g], g > 0 ? y2[c][g - 1] : Isa::Broadcast(0.0f));
        const V y = Isa::Flush(Filter(g, x, x1[c][g], x2[c][g], y1[c][g], y2[c][g]));
        x2[c][g] = Isa::Select(on, x1[c][g], x2[c][g]);
        x1[c][g] = Isa::Select(on, x, x1[c][g]);
        y2[c][g] = Isa::Select(on, y1[c][g], y2[c][g]);
        y1[c][g] = Isa::Select(on, y, y1[c][g]);
      }
    }
    Emit<Out::kCheck>(t, y1);
  }

  // The main loop of the untested kernels stops early, history and outputs
  // half done, once the floating-point flags show a subnormal: from then on
  // unflushed subnormals run through every later section, at their cost, and
  // the whole run is redone tested anyway. Answers whether it ran to the end.
  template <Out kOut>
  WAVEFRONT_INLINE bool MainSteps(int t, int end) {
    if constexpr (kTested) {
      Steps<false, kOut>(t, end);
    } else {
      constexpr int kSlice = 256;
      while (t < end) {
        t = Steps<false, kOut>(t, end - t > kSlice ? t + kSlice : end);
        if (_mm_getcsr() & kSubnormalFlags) return false;
      }
    }
    return true;
  }

  WAVEFRONT_INLINE bool Run(const WavefrontChannel* channels, int frames) {
    int rampEnd = 0;
    bool rampedByBlockEnd = true;
    for (int c = 0; c < C; ++c) {
      Load(c, channels[c].history);
      in[c] = channels[c].in;
      out[c] = channels[c].out;
      age[c] = channels[c].age;
      const int rampSteps = age[c] >= delay ? 0 : (delay - age[c] < frames ? delay - age[c] : frames);
      if (rampSteps > rampEnd) rampEnd = rampSteps;
      rampedByBlockEnd = rampedByBlockEnd && age[c] + frames >= delay;
    }
    int t = Steps<true, Out::kCheck>(0, rampEnd);
    t = Steps<false, Out::kNone>(t, delay < frames ? delay : frames);
    if (!(outputInLowestLane ? MainSteps<Out::kLowestLane>(t, frames) : MainSteps<Out::kOtherLane>(t, frames)))
      return false;
    for (int c = 0; c < C; ++c) Store(c, channels[c].history);
    if (rampedByBlockEnd) {
      Drain<0>(frames);
    } else {
      for (int step = frames; step < frames + delay; ++step) RampingDrainStep(step, BusyAt(step));
    }
    return true;
  }

  // The drain again, on one stored pipeline, but lanes that are done (or that
  // have not started since a reset) keep their history: each section ends as
  // the scalar loop leaves it. Finished lanes stop updating, so the shift
  // sources are kept apart (o1, o2).
  WAVEFRONT_INLINE void Settle(const float* history, int historyAge, float* settled) {
    static_assert(C == 1, "one pipeline at a time");
    Load(0, history);
    V o1[G], o2[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      o1[g] = y1[0][g];
      o2[g] = y2[0][g];
    }
    for (int j = 0; j < delay; ++j) {
      const int started = historyAge + j >= delay ? lanes - 1 : (historyAge + j) / kSkew;
      const int firstBusy = (j + kSkew) / kSkew;
#pragma GCC unroll 8
      for (int g = G - 1; g >= 0; --g) {
        const M on = VectorMask(firstBusy, started, g);
        const V x = Isa::ShiftIn(o2[g], g > 0 ? o2[g - 1] : Isa::Broadcast(0.0f));
        const V y = Isa::Flush(Filter(g, x, x1[0][g], x2[0][g], y1[0][g], y2[0][g]));
        x2[0][g] = Isa::Select(on, x1[0][g], x2[0][g]);
        x1[0][g] = Isa::Select(on, x, x1[0][g]);
        y2[0][g] = Isa::Select(on, y1[0][g], y2[0][g]);
        y1[0][g] = Isa::Select(on, y, y1[0][g]);
        o2[g] = o1[g];
        o1[g] = y;
      }
    }
    Store(0, settled);
  }
};

template <class Isa, int C, int G, bool kTested>
__attribute__((noinline)) bool RunWavefront(const WavefrontGroup& group, const WavefrontChannel* channels,
                                            int frames) {
  return WavefrontKernel<Isa, G, C, kTested>(group).Run(channels, frames);
}

template <class Isa, int G>
__attribute__((noinline)) void SettleWavefront(const WavefrontGroup& group, const float* history, int age,
                                               float* settled) {
  WavefrontKernel<Isa, G, 1>(group).Settle(history, age, settled);
}

// One vector of a block's samples as floats, rounding as the scalar casts do.
template <class Isa>
WAVEFRONT_INLINE typename Isa::Vec LoadAsFloats(const double* p) {
  return Isa::Narrow(Isa::DLoadu(p), Isa::DLoadu(p + Isa::kWidth / 2));
}
template <class Isa>
WAVEFRONT_INLINE typename Isa::Vec LoadAsFloats(const float* p) {
  return Isa::Loadu(p);
}

// -0, or below kTinyInput in magnitude and not +0.
template <class Isa>
WAVEFRONT_INLINE bool IsTiny(float f) {
  return f == 0.0f ? __builtin_signbit(f) != 0 : __builtin_fabsf(f) < kTinyInput;
}

template <class Isa>
bool AnyTiny(const float* floats, int frames) {
  typename Isa::TinyInputs tinyInputs = Isa::NoTinyInputs();
  int i = 0;
  for (; i + Isa::kWidth <= frames; i += Isa::kWidth)
    tinyInputs = Isa::AddTinyInputs(tinyInputs, Isa::Loadu(floats + i));
  bool any = Isa::AnyTinyInputs(tinyInputs);
  for (; i < frames; ++i) any = any || IsTiny<Isa>(floats[i]);
  return any;
}

template <class Isa, class Sample>
bool ToFloats(const Sample* in, float* floats, int frames) {
  typename Isa::TinyInputs tinyInputs = Isa::NoTinyInputs();
  int i = 0;
  for (; i + Isa::kWidth <= frames; i += Isa::kWidth) {
    const typename Isa::Vec v = LoadAsFloats<Isa>(in + i);
    Isa::Store(floats + i, v);
    tinyInputs = Isa::AddTinyInputs(tinyInputs, v);
  }
  bool any = Isa::AnyTinyInputs(tinyInputs);
  for (; i < frames; ++i) {
    floats[i] = static_cast<float>(in[i]);
    any = any || IsTiny<Isa>(floats[i]);
  }
  return any;
}

// Vector lanes keep their own peaks, in two sets so that the maxima of
// consecutive vectors do not wait for each other; the largest magnitude is the
// same whatever order the lanes saw them in.
template <class Isa>
struct PeakTracker {
  using D = typename Isa::DVec;
  D lanes[2] = {Isa::DBroadcast(0.0), Isa::DBroadcast(0.0)};
  double scalar;

  WAVEFRONT_INLINE explicit PeakTracker(double start) : scalar(start) {}
  WAVEFRONT_INLINE void Add(D v, int set) { lanes[set] = Isa::DMaxOfMagnitude(v, lanes[set]); }
  WAVEFRONT_INLINE void Add(double v) {
    const double magnitude = __builtin_fabs(v);
    if (magnitude > scalar) scalar = magnitude;
  }
  WAVEFRONT_INLINE double Result() {
    alignas(64) double each[Isa::kWidth / 2];
    for (const D& set : lanes) {
      Isa::DStore(each, set);
      for (double v : each) Add(v);
    }
    return scalar;
  }
};

// Where the way back puts each result y = double(float) * gain: y itself, or
// y rounded to float, or that added in single precision to what the buffer
// holds, as the host's single-precision callbacks would.
template <class Isa>
struct DoublesOut {
  double* out;
  WAVEFRONT_INLINE void Vector(int i, typename Isa::DVec lo, typename Isa::DVec hi) const {
    Isa::DStoreu(out + i, lo);
    Isa::DStoreu(out + i + Isa::kWidth / 2, hi);
  }
  WAVEFRONT_INLINE void One(int i, double y) const { out[i] = y; }
};

template <class Isa>
struct FloatsOut {
  float* out;
  WAVEFRONT_INLINE void Vector(int i, typename Isa::DVec lo, typename Isa::DVec hi) const {
    Isa::Storeu(out + i, Isa::Narrow(lo, hi));
  }
  WAVEFRONT_INLINE void One(int i, double y) const { out[i] = static_cast<float>(y); }
};

template <class Isa>
struct FloatsAddedOut {
  float* out;
  WAVEFRONT_INLINE void Vector(int i, typename Isa::DVec lo, typename Isa::DVec hi) const {
    Isa::Storeu(out + i, Isa::Add(Isa::Narrow(lo, hi), Isa::Loadu(out + i)));
  }
  WAVEFRONT_INLINE void One(int i, double y) const { out[i] = static_cast<float>(y) + out[i]; }
};

// Each vector of floats as two halves of doubles; tail scalar. `floats` may
// be the output buffer itself.
template <class Isa, template <class> class Out, class Sample>
bool FromFloats(const float* floats, Sample* out, int frames, double gain, double* peak) {
  const Out<Isa> to{out};
  const typename Isa::DVec scale = Isa::DBroadcast(gain);
  PeakTracker<Isa> tracker(*peak);
  typename Isa::NonFinite nonFinite = Isa::NoNonFinite();
  int i = 0;
  for (; i + Isa::kWidth <= frames; i += Isa::kWidth) {
    const typename Isa::Vec v = Isa::Loadu(floats + i);
    nonFinite = Isa::AddNonFinite(nonFinite, v);
    const typename Isa::DVec lo = Isa::DMul(Isa::WidenLow(v), scale), hi = Isa::DMul(Isa::WidenHigh(v), scale);
    to.Vector(i, lo, hi);
    tracker.Add(lo, 0);
    tracker.Add(hi, 1);
  }
  bool any = Isa::AnyNonFinite(nonFinite);
  for (; i < frames; ++i) {
    any = any || !__builtin_isfinite(floats[i]);
    const double y = static_cast<double>(floats[i]) * gain;
    to.One(i, y);
    tracker.Add(y);
  }
  *peak = tracker.Result();
  return any;
}

template <class Isa>
void ThroughFloat(const double* in, double* out, int frames, double gain, double* peak) {
  constexpr int kHalf = Isa::kWidth / 2;
  const typename Isa::DVec scale = Isa::DBroadcast(gain);
  PeakTracker<Isa> tracker(*peak);
  int i = 0;
  for (; i + Isa::kWidth <= frames; i += Isa::kWidth) {
    const typename Isa::DVec lo = Isa::DMul(Isa::RoundedThroughFloat(in + i), scale);
    const typename Isa::DVec hi = Isa::DMul(Isa::RoundedThroughFloat(in + i + kHalf), scale);
    Isa::DStoreu(out + i, lo);
    Isa::DStoreu(out + i + kHalf, hi);
    tracker.Add(lo, 0);
    tracker.Add(hi, 1);
  }
  for (; i < frames; ++i) {
    out[i] = static_cast<double>(static_cast<float>(in[i])) * gain;
    tracker.Add(out[i]);
  }
  *peak = tracker.Result();
}

template <class Isa>
constexpr WavefrontKernels MakeWavefrontKernels() {
  static_assert(kWavefrontMaxVectors == 2 && kWavefrontMaxChannels == 2, "one entry per group shape");
  return {Isa::kWidth,
          {{&RunWavefront<Isa, 1, 1, true>, &RunWavefront<Isa, 1, 2, true>},
           {&RunWavefront<Isa, 2, 1, true>, &RunWavefront<Isa, 2, 2, true>}},
          {{&RunWavefront<Isa, 1, 1, false>, &RunWavefront<Isa, 1, 2, false>},
           {&RunWavefront<Isa, 2, 1, false>, &RunWavefront<Isa, 2, 2, false>}},
          {&SettleWavefront<Isa, 1>, &SettleWavefront<Isa, 2>},
          &ToFloats<Isa, double>,
          &ToFloats<Isa, float>,
          &AnyTiny<Isa>,
          &FromFloats<Isa, DoublesOut, double>,
          &FromFloats<Isa, FloatsOut, float>,
          &FromFloats<Isa, FloatsAddedOut, float>,
          &ThroughFloat<Isa>};
}
