// Runs the channels of a bank fast and bit-identical to calling ProcessSample
// on every band in turn. Bypassed sections are left out of a plan built once
// per coefficient change; the active ones run as wavefront groups on the
// active instruction-set path, or one by one on the scalar path.
//
// Where the plan and the input allow it, a chunk first runs without the flush
// test while the floating-point flags watch for an output that would have
// needed it, and runs again tested (from saved history) when they saw one;
// see Wavefront.h.
//
// While a channel runs on the wavefront its history lives in the engine, a few
// samples ahead of where the scalar loop would have it; CopyHistory and Release
// give the exact per-section history whenever it is wanted. The plan takes
// its coefficients from channel 0: BiquadBank keeps every channel's equal.
//
// A block whose output holds an infinity or a NaN hands the channel's history
// back to the sections and clears the histories that hold one.
#pragma once

#include <vector>

#include "BiquadSection.h"
#include "SimdPath.h"
#include "Wavefront.h"

class DenormalWatch;

// How a single-precision block's results reach the host's buffer: written,
// or added (in single precision) to what it holds.
enum class SampleWrite { kReplace, kAdd };

template <class Section>
class CascadeEngine {
 public:
  CascadeEngine(int bands, int channels);  // allocates for the widest path

  // Coefficients or a bypass changed: plan again before the next block. Until
  // then the old plan still serves CopyHistory and Release.
  void Invalidate() { planned_ = false; }

  // sections: every channel's bands, channel-major. The channel's cascade runs
  // from its highest band down. out may equal in. No allocation.
  void Process(Section* sections, int channel, const double* in, double* out, int frames);
  // Channels 0 and 1 side by side, out[c] = double(cascade(float(in[c]))) * gain;
  // peaks[c] becomes the largest magnitude in out[c] (0 for no frames). out[c]
  // may equal in[c]. No allocation.
  void ProcessStereo(Section* sections, const double* const in[2], double* const out[2], int frames, double gain,
                     double peaks[2]);
  // The same from and to single-precision buffers: out[c] becomes
  // float(double(cascade(in[c])) * gain), or that plus out[c]. The peaks are
  // those of the doubles, as above.
  void ProcessStereo(Section* sections, const float* const in[2], float* const out[2], int frames, double gain,
                     SampleWrite write, double peaks[2]);

  // Puts the exact history of that band into `section` if the engine holds it.
  void CopyHistory(int band, int channel, Section& section);
  // Writes the channel's exact history back into its sections, which become
  // its owner again (before someone filters them directly).
  void Release(Section* sections, int channel);

 private:
  struct Group {
    WavefrontGroup wave;
    int firstVector;
    int vectors;
  };

  void Plan(const Section* cascade, SimdPath path);
  // Channels first .. first + count - 1, as ProcessStereo describes, with
  // the host's buffers in either precision (only single-precision ones are
  // ever added to).
  template <class Sample>
  void Filter(Section* sections, int first, int count, const Sample* const* in, Sample* const* out, int frames,
              double gain, SampleWrite write, double* peaks);
  // These answer (or OR into nonFinite[c]) whether any output was an
  // infinity or a NaN.
  template <class Sample>
  bool ProcessOneByOne(Section* cascade, const Sample* in, Sample* out, int frames, double gain, SampleWrite write,
                       double& peak) const;
  void Acquire(const Section* cascade, int channel);
  template <class Sample>
  void RunGroups(int first, int count, const Sample* const* in, Sample* const* out, int frames, double gain,
                 SampleWrite write, double* peaks, bool* nonFinite);
  // The groups over the floats in buffers_[c][0], then the way back to the
  // host's buffers. Untested when given the watch over the run: then false
  // when the run stopped early or the flags saw it may differ from a tested
  // one, and what it wrote is to be written again.
  template <class Sample>
  bool RunAndConvert(int first, int count, const DenormalWatch* watch, Sample* const* out, int frames, double gain,
                     SampleWrite write, double* peaks, bool* nonFinite);
  enum class HistoryOutlook { kAtRest, kTiny, kOrdinary };
  HistoryOutlook Outlook(int first, int count);
  // Clears every history of the channel that holds an infinity or a NaN.
  void Recover(Section* sections, int channel);
  const float* Settled(int channel);
  int LaneOffset(int row, int rows, int section) const;
  float* Pipeline(int channel) { return pipelines_ + channel * historyStride_; }

  int bands_;
  int channels_;
  bool planned_ = false;
  SimdPath plannedPath_ = SimdPath::Scalar;
  std::vector<int> active_;    // bands in processing order
  std::vector<int> position_;  // band -> index in active_, or -1
  const WavefrontKernels* kernels_ = nullptr;
  std::vector<Group> groups_;
  int historyFloats_ = 0;  // of a channel's pipeline that the groups use
  int historyStride_;
  // Whether the plan allows the untested kernels (see Wavefront.h), whether
  // the last chunk ran them, how many chunks to leave them alone after they
  // needed the tested ones (unless the channels come to rest) and how long
  // the next such pause lasts.
  bool untestedAllowed_ = false;
  bool untestedWorked_ = false;
  unsigned untestedStreak_ = 0;
  int untestedPause_ = 0;
  int nextUntestedPause_ = 0;
  // Per channel: whether the engine holds its history, samples since it took
  // it (saturating), and whether the settled copy is current.
  std::vector<char> holding_, settledCurrent_;
  std::vector<int> age_;
  std::vector<float> coefficientStore_, pipelineStore_, settledStore_, backupStore_, bufferStore_;
  float* coefficients_;
  float* pipelines_;
  float* settled_;
  float* backups_;  // the pipelines of a run's channels before an untested chunk
  float* buffers_[kWavefrontMaxChannels][3];  // per channel of a run: its input, then the groups' outputs
};

extern template class CascadeEngine<BiquadSectionT<true>>;
extern template class CascadeEngine<BiquadSectionT<false>>;
