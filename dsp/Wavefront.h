// What the cascade engine hands to the per-instruction-set wavefront kernels.
//
// A group is a run of consecutive active sections of one cascade, one section
// per vector lane, counting down from the top lane of the first vector: a
// full group's last section sits in the lowest lane, where a scalar store
// takes its output as it is. With skew 2, at step t section q filters sample
// t - 2q; its input is what section q - 1 produced two steps earlier, one lane
// shift away. Each lane does exactly the scalar arithmetic in the scalar
// order, so the output is bit-identical to running the sections one by one.
//
// A run may take two channels at once: both cascades hold the same sections
// (the same coefficients), each with its own pipeline, and their steps are
// interleaved so that two independent dependency chains are in flight.
//
// The wavefront runs on across blocks: the stored history is the pipeline as
// it stands after the block's last input sample entered section 0, so section
// q is 2q samples behind. Each block then drains a copy of the pipeline to
// emit its last outputs. After a reset (history taken from the sections),
// section q waits until 2q samples have entered; `age` counts the samples
// since the reset. Settling replays the drain on the stored pipeline to give
// every section the history the scalar loop would leave.
//
// Spare lanes after a group's last section (the lowest lanes of its last
// vector) must have a2 = -1, the other coefficients 0 and y1 = y2 = 1: they
// then output 1 (or a NaN) forever and never look like a value that needs
// flushing.
//
// Plain data only: this header is shared with translation units built for
// instruction sets the CPU may lack, so it must not define inline functions.
#pragma once

// Wider groups leave too few registers for two channels' history.
constexpr int kWavefrontMaxVectors = 2;
constexpr int kWavefrontMaxChannels = 2;

struct WavefrontGroup {
  int lanes;                  // sections in the group: (vectors - 1) * width < lanes <= vectors * width
  const float* coefficients;  // per vector: rows b0, b1, b2, a1, a2 of `width` floats, aligned to a vector
};

// One channel's side of a run. History: per vector, rows x1, x2, y1, y2 of
// `width` floats, aligned like the coefficients; the run advances it. `in`
// and `out` are distinct buffers.
struct WavefrontChannel {
  float* history;
  int age;
  const float* in;
  float* out;
};

// Filters `frames` (> 0) samples of each of `channels` channels. Answers
// false when an untested run stopped early (see WavefrontKernels::untested).
using WavefrontRun = bool (*)(const WavefrontGroup& group, const WavefrontChannel* channels, int frames);
// Writes the drained, per-section history of one stored pipeline to `settled`.
using WavefrontSettle = void (*)(const WavefrontGroup& group, const float* history, int age, float* settled);

struct WavefrontKernels {
  int width;  // lanes per vector
  WavefrontRun tested[kWavefrontMaxChannels][kWavefrontMaxVectors];  // [channels - 1][vectors - 1]
  // The same without the test for outputs that need flushing, so without the
  // flush: bit-identical to `tested` unless some output had a zero exponent
  // (and was not +0). Such an output, when subnormal, is an operand of a later
  // multiply in the run or of the conversion back to doubles and so raises
  // the denormal flag. Rounding to nearest, a -0 output needs every product of
  // its section to be zero; with b0 > 0, no -0 input sample and no underflow
  // flag, none can be. The caller clears the MXCSR denormal and underflow
  // flags first: an untested run stops early, its history and output
  // unusable, once it sees one of them raised.
  WavefrontRun untested[kWavefrontMaxChannels][kWavefrontMaxVectors];
  WavefrontSettle settle[kWavefrontMaxVectors];
  // Block conversions, rounding as the scalar casts do. `floats` aligned to a
  // vector. The way in, from either precision, answers whether any float is
  // -0 (which may give -0 outputs unseen by the flags) or, +0 aside, below
  // 2^-100 in magnitude (which makes the untested kernels likely to stop
  // early): either keeps the untested kernels away.
  bool (*fromDoubles)(const double* in, float* floats, int frames);
  bool (*fromFloats)(const float* in, float* floats, int frames);
  // The same answer about floats already there.
  bool (*anyTiny)(const float* floats, int frames);
  // The way back scales by `gain` in double precision, raises *peak to the
  // largest magnitude of those doubles (NaNs never count) and answers whether
  // any float was an infinity or a NaN. It writes the doubles, or writes them
  // rounded to float, or adds them so rounded to the floats in `out` (in
  // single precision). `floats` may be unaligned, and `out` itself.
  bool (*toDoubles)(const float* floats, double* out, int frames, double gain, double* peak);
  bool (*toFloats)(const float* floats, float* out, int frames, double gain, double* peak);
  bool (*addToFloats)(const float* floats, float* out, int frames, double gain, double* peak);
  // Both ways at once, for banks with no active section; out may equal in.
  void (*throughFloat)(const double* in, double* out, int frames, double gain, double* peak);
};

extern const WavefrontKernels kWavefrontSse2;
extern const WavefrontKernels kWavefrontAvx2;
extern const WavefrontKernels kWavefrontAvx512;
