// The wavefront cascade kernel, generic over an instruction-set traits class.
// Included only by the Wavefront_<isa>.cpp files, each compiled with its own
// instruction-set flags. Everything here is instantiated with a traits type
// local to that file and must stay free of standard-library code, so that no
// inline function built for a wider instruction set can be shared with
// baseline code by the linker.
#pragma once

#include "Wavefront.h"

#define WAVEFRONT_INLINE inline __attribute__((always_inline))

template <class Isa, int G>
struct WavefrontKernel {
  using V = typename Isa::Vec;
  using M = typename Isa::Mask;
  static constexpr int W = Isa::kWidth;
  static constexpr int kSkew = 2;
  static_assert(G * W <= 64, "lane sets are 64-bit masks");
  using Regs = V[G];

  const float* co;
  int lanes;
  int delay;  // steps from a sample entering lane 0 to it leaving the last lane
  typename Isa::LaneIndex outLane;
  Regs x1, x2, y1, y2;

  WAVEFRONT_INLINE explicit WavefrontKernel(const WavefrontGroup& group)
      : co(group.coefficients),
        lanes(group.lanes),
        delay(kSkew * (group.lanes - 1)),
        outLane(Isa::MakeLaneIndex(group.lanes - 1 - (G - 1) * W)) {}

  // Lanes first..last of the group as a bit set.
  static WAVEFRONT_INLINE unsigned long long LaneBits(int first, int last) {
    if (first > last) return 0;
    return ((2ull << last) - 1) & ~((1ull << first) - 1);
  }
  static WAVEFRONT_INLINE M VectorMask(unsigned long long bits, int g) {
    return Isa::MaskFromBits(static_cast<unsigned>(bits >> (g * W)) & ((1u << W) - 1));
  }

  WAVEFRONT_INLINE void Load(const float* history) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      x1[g] = Isa::Load(history + (g * 4 + 0) * W);
      x2[g] = Isa::Load(history + (g * 4 + 1) * W);
      y1[g] = Isa::Load(history + (g * 4 + 2) * W);
      y2[g] = Isa::Load(history + (g * 4 + 3) * W);
    }
  }
  WAVEFRONT_INLINE void Store(float* history) const {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      Isa::Store(history + (g * 4 + 0) * W, x1[g]);
      Isa::Store(history + (g * 4 + 1) * W, x2[g]);
      Isa::Store(history + (g * 4 + 2) * W, y1[g]);
      Isa::Store(history + (g * 4 + 3) * W, y2[g]);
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

  // Zero and subnormal outputs become +0. Testing is cheaper than flushing,
  // so a step only tests its outputs and flushes them all in the rare case one
  // needs it; that keeps the flush off the recursion. Spare lanes output 1
  // forever, so they never trigger it.
  struct Flusher {
    typename Isa::Tiny tiny = Isa::NoTiny();
    WAVEFRONT_INLINE V operator()(V y) {
      tiny = Isa::AddTiny(tiny, y);
      return y;
    }
    WAVEFRONT_INLINE void Finish(Regs& ys, int lo) const {
      if (__builtin_expect(Isa::AnyTiny(tiny), 0))
        for (int g = lo; g < G; ++g) ys[g] = Isa::Flush(ys[g]);
    }
  };

  // One step of the running pipeline. The new input and output overwrite the
  // oldest history (px2, py2), so the caller swaps the roles of the registers
  // on the next step instead of moving them. While ramping up after a reset,
  // lanes outside `busy` keep their history; they only ever feed each other.
  template <bool kRamping>
  WAVEFRONT_INLINE void Step(float input, float* out, unsigned long long busyBits, Regs& px1, Regs& px2, Regs& py1,
                             Regs& py2) {
    ReloadCoefficients();
    const V in = Isa::Broadcast(input);
    Flusher flush;
#pragma GCC unroll 8
    for (int g = G - 1; g >= 0; --g) {
      const V x = Isa::ShiftIn(py2[g], g > 0 ? py2[g - 1] : in);
      const V y = flush(Filter(g, x, px1[g], px2[g], py1[g], py2[g]));
      if constexpr (kRamping) {
        const M busy = VectorMask(busyBits, g);
        const V oldX1 = px1[g], oldY1 = py1[g];
        px1[g] = Isa::Select(busy, oldX1, px2[g]);
        px2[g] = Isa::Select(busy, x, oldX1);
        py1[g] = Isa::Select(busy, oldY1, py2[g]);
        py2[g] = Isa::Select(busy, y, oldY1);
      } else {
        px2[g] = x;
        py2[g] = y;
      }
    }
    flush.Finish(py2, 0);  // lanes that kept their history hold flushed values already
    if (out) Isa::StoreLane(out, py2[G - 1], outLane);
  }

  WAVEFRONT_INLINE void SwapRoles() {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const V x = x1[g], y = y1[g];
      x1[g] = x2[g];
      x2[g] = x;
      y1[g] = y2[g];
      y2[g] = y;
    }
  }

  // Steps [t, end), all ramping or none; the roles end up as they started.
  template <bool kRamping>
  WAVEFRONT_INLINE int Steps(const float* in, float* out, int age, int t, int end) {
    auto outAt = [&](int step) { return step >= delay ? out + (step - delay) : nullptr; };
    auto busy = [&](int step) {
      const int last = (age + step) / kSkew;
      return kRamping ? LaneBits(0, last < lanes - 1 ? last : lanes - 1) : 0ull;
    };
    for (; t + 1 < end; t += 2) {
      Step<kRamping>(in[t], outAt(t), busy(t), x1, x2, y1, y2);
      Step<kRamping>(in[t + 1], outAt(t + 1), busy(t + 1), x2, x1, y2, y1);
    }
    if (t < end) {
      Step<kRamping>(in[t], outAt(t), busy(t), x1, x2, y1, y2);
      SwapRoles();
      ++t;
    }
    return t;
  }

  // Draining a copy of the pipeline after the block's last input: vectors
  // below Lo have no lane left with a sample, nor feed one.
  template <int Lo>
  WAVEFRONT_INLINE void DrainStep(float* out) {
    ReloadCoefficients();
    Flusher flush;
#pragma GCC unroll 8
    for (int g = G - 1; g >= Lo; --g) {
      const V x = Isa::ShiftIn(y2[g], g > 0 ? y2[g - 1] : Isa::Broadcast(0.0f));
      const V y = flush(Filter(g, x, x1[g], x2[g], y1[g], y2[g]));
      x2[g] = x1[g];
      x1[g] = x;
      y2[g] = y1[g];
      y1[g] = y;
    }
    flush.Finish(y1, Lo);
    if (out) Isa::StoreLane(out, y1[G - 1], outLane);
  }

  // Vector P's last lane takes its last sample at step frames - 3 + 2 (P + 1) W;
  // the vector runs one step more so that the next vector's first lane, two
  // steps behind, still finds that output in y2.
  template <int P>
  WAVEFRONT_INLINE void Drain(float* out, int frames) {
    const int steps = frames + delay;
    const int begin = P == 0 ? frames : frames - 1 + 2 * P * W;
    const int end = frames - 1 + 2 * (P + 1) * W < steps ? frames - 1 + 2 * (P + 1) * W : steps;
    for (int t = begin; t < end; ++t) DrainStep<P>(t >= delay ? out + (t - delay) : nullptr);
    if constexpr (P + 1 < G) Drain<P + 1>(out, frames);
  }

  // A drain that starts before the ramp-up is over: lanes that have not yet
  // had their first sample keep their history until they do.
  WAVEFRONT_INLINE void RampingDrainStep(float* out, unsigned long long busyBits) {
#pragma GCC unroll 8
    for (int g = G - 1; g >= 0; --g) {
      const M busy = VectorMask(busyBits, g);
      const V x = Isa::ShiftIn(y2[g], g > 0 ? y2[g - 1] : Isa::Broadcast(0.0f));
      const V y = Isa::Flush(Filter(g, x, x1[g], x2[g], y1[g], y2[g]));
      x2[g] = Isa::Select(busy, x1[g], x2[g]);
      x1[g] = Isa::Select(busy, x, x1[g]);
      y2[g] = Isa::Select(busy, y1[g], y2[g]);
      y1[g] = Isa::Select(busy, y, y1[g]);
    }
    if (out) Isa::StoreLane(out, y1[G - 1], outLane);
  }

  WAVEFRONT_INLINE void Run(float* history, int age, const float* in, float* out, int frames) {
    Load(history);
    const int rampEnd = age >= delay ? 0 : (delay - age < frames ? delay - age : frames);
    const int t = Steps<true>(in, out, age, 0, rampEnd);
    Steps<false>(in, out, age, t, frames);
    Store(history);
    if (age + frames >= delay) {
      Drain<0>(out, frames);
    } else {
      for (int step = frames; step < frames + delay; ++step) {
        const int last = (age + step) / kSkew;
        RampingDrainStep(step >= delay ? out + (step - delay) : nullptr,
                         LaneBits(0, last < lanes - 1 ? last : lanes - 1));
      }
    }
  }

  // The drain again, on the stored pipeline, but lanes that are done (or that
  // have not started since a reset) keep their history: each section ends as
  // the scalar loop leaves it. Finished lanes stop updating, so the shift
  // sources are kept apart (o1, o2).
  WAVEFRONT_INLINE void Settle(const float* history, int age, float* settled) {
    Load(history);
    Regs o1, o2;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      o1[g] = y1[g];
      o2[g] = y2[g];
    }
    for (int j = 0; j < delay; ++j) {
      const int started = age + j >= delay ? lanes - 1 : (age + j) / kSkew;
      const unsigned long long busyBits = LaneBits((j + kSkew) / kSkew, started);
#pragma GCC unroll 8
      for (int g = G - 1; g >= 0; --g) {
        const M busy = VectorMask(busyBits, g);
        const V x = Isa::ShiftIn(o2[g], g > 0 ? o2[g - 1] : Isa::Broadcast(0.0f));
        const V y = Isa::Flush(Filter(g, x, x1[g], x2[g], y1[g], y2[g]));
        x2[g] = Isa::Select(busy, x1[g], x2[g]);
        x1[g] = Isa::Select(busy, x, x1[g]);
        y2[g] = Isa::Select(busy, y1[g], y2[g]);
        y1[g] = Isa::Select(busy, y, y1[g]);
        o2[g] = o1[g];
        o1[g] = y;
      }
    }
    Store(settled);
  }
};

template <class Isa, int G>
__attribute__((noinline)) void RunWavefront(const WavefrontGroup& group, float* history, int age, const float* in,
                                            float* out, int frames) {
  WavefrontKernel<Isa, G>(group).Run(history, age, in, out, frames);
}

template <class Isa, int G>
__attribute__((noinline)) void SettleWavefront(const WavefrontGroup& group, const float* history, int age,
                                               float* settled) {
  WavefrontKernel<Isa, G>(group).Settle(history, age, settled);
}

template <class Isa>
void ToFloats(const double* in, float* floats, int frames) {
  int i = 0;
  for (; i + Isa::kWidth <= frames; i += Isa::kWidth) Isa::Store(floats + i, Isa::FromDoubles(in + i));
  for (; i < frames; ++i) floats[i] = static_cast<float>(in[i]);
}

template <class Isa>
void ToDoubles(const float* floats, double* out, int frames) {
  int i = 0;
  for (; i + Isa::kWidth <= frames; i += Isa::kWidth) Isa::ToDoubles(out + i, Isa::Load(floats + i));
  for (; i < frames; ++i) out[i] = floats[i];
}

template <class Isa>
void ThroughFloat(const double* in, double* out, int frames) {
  constexpr int kStep = Isa::kWidth / 2;
  int i = 0;
  for (; i + kStep <= frames; i += kStep) Isa::ThroughFloat(in + i, out + i);
  for (; i < frames; ++i) out[i] = static_cast<float>(in[i]);
}

template <class Isa>
constexpr WavefrontKernels MakeWavefrontKernels(int maxVectors) {
  static_assert(kWavefrontMaxVectors == 4, "one entry per group width");
  return {Isa::kWidth,
          maxVectors,
          {&RunWavefront<Isa, 1>, &RunWavefront<Isa, 2>, &RunWavefront<Isa, 3>, &RunWavefront<Isa, 4>},
          {&SettleWavefront<Isa, 1>, &SettleWavefront<Isa, 2>, &SettleWavefront<Isa, 3>, &SettleWavefront<Isa, 4>},
          &ToFloats<Isa>,
          &ToDoubles<Isa>,
          &ThroughFloat<Isa>};
}
