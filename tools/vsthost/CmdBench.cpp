// bench: times the audio callback of one or more plug-ins in one run.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "CliAudio.h"
#include "CliCommands.h"
#include "CliPlugin.h"
#include "Printf.h"

namespace vsthost {

namespace {

// Holds the bench settings from the command line. The defaults apply when an option is absent: 2
// seconds of noise, 5 measured runs, 2 channels and the float callback.
struct BenchSettings {
  HostOptions host;
  double seconds = 2.0;
  int repeats = 5;
  int channels = 2;
  AudioCallback callback = AudioCallback::kFloat;
};

// One entry per plug-in path, in command-line order. Its position decides its "#" number and makes
// the first entry the baseline for "vs #1".
struct BenchPlugin {
  std::string path;
  std::vector<CliArg> state;  // the state options that followed its path
  std::unique_ptr<VstInstance> instance;
  std::vector<double> runs;  // seconds per run
};

// Uniform noise at half of full scale, the same on every run.
template <typename Sample>
std::vector<std::vector<Sample>> Noise(int channels, int frames) {
  std::vector<std::vector<Sample>> noise(channels, std::vector<Sample>(frames));
  // This is a fixed seed for a 32-bit xorshift generator, so every call yields the same sequence.
  // Because the generator steps once per sample in frame-major order, each channel gets different
  // noise.
  uint32_t state = 0x9E3779B9u;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      // Dividing by 2^32 maps the state into [0, 1), and subtracting 0.5 shifts it to [-0.5, 0.5).
      noise[c][i] = static_cast<Sample>((state / 4294967296.0 - 0.5));
    }
  }
  return noise;
}

// Seconds to stream all the noise through the plug-in. Input k reads noise
// channel k modulo the channel count.
template <typename Sample>
double TimeOneRun(VstInstance& plugin, AudioCallback callback, std::vector<std::vector<Sample>>& noise,
                  ChannelBuffers<Sample>& outputs, std::vector<Sample*>& inputs, VstInt32 block) {
  const int frames = static_cast<int>(noise[0].size());
  const int channels = static_cast<int>(noise.size());
  const int numInputs = plugin.Effect()->numInputs;
  const auto start = std::chrono::steady_clock::now();
  // The last block may be shorter than the rest: 1000 frames in blocks of 256 run as 256, 256, 256
  // and 232.
  for (int offset = 0; offset < frames; offset += block) {
    // The input pointers are re-aimed at the current offset before every block, so the plug-in
    // reads the noise in place without any copy. With two noise channels, a plug-in with three
    // inputs reads channels 0, 1 and 0.
    for (int k = 0; k < numInputs; ++k) inputs[k] = noise[k % channels].data() + offset;
    RunBlock(plugin, callback, inputs.data(), outputs.Pointers(), std::min(block, frames - offset));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Sample>
void Measure(std::vector<BenchPlugin>& plugins, const BenchSettings& settings, int frames) {
  std::vector<std::vector<Sample>> noise = Noise<Sample>(settings.channels, frames);
  const VstInt32 block = settings.host.blockSize;
  std::vector<ChannelBuffers<Sample>> outputs;
  std::vector<std::vector<Sample*>> inputs;  // pointed into the noise block by block
  for (BenchPlugin& p : plugins) {
    // Each plug-in gets its own output buffers, each one block long, so the plug-ins never write
    // into each other's memory.
    outputs.emplace_back(p.instance->Effect()->numOutputs, block);
    // Sizes the pointer vector to at least one so it is never empty, even for a plug-in without
    // inputs. Every entry starts at the noise and is re-aimed at each block.
    inputs.emplace_back(std::max(p.instance->Effect()->numInputs, 1), noise[0].data());
  }
  // Runs alternate between the plug-ins so that drift in the machine's
  // speed affects them alike; the first run of each only warms up.
  for (int run = 0; run <= settings.repeats; ++run) {
    for (size_t i = 0; i < plugins.size(); ++i) {
      const double seconds =
          TimeOneRun(*plugins[i].instance, settings.callback, noise, outputs[i], inputs[i], block);
      // Because repeats is at least 1, every plug-in ends up with at least one recorded run, which
      // Median needs.
      if (run > 0) plugins[i].runs.push_back(seconds);
    }
  }
}

// Takes its argument by value so the sort does not reorder the caller's runs. Odd counts give the
// middle value and even counts the mean of the two middle ones, so {3, 1, 2, 4} sorts to 1 2 3 4
// and gives 2.5. It requires a non-empty vector.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

}  // namespace

int RunBench(const Args& args, std::ostream& out) {
  OptionSet options;
  AddHostOptions(&options);
  AddStateOptions(&options);
  options.withValue.insert({"seconds", "repeats", "channels", "callback"});
  BenchSettings settings;
  std::vector<BenchPlugin> plugins;
  // A state option attaches to the most recent plug-in path before it, while the other options
  // apply to the whole run wherever they appear.
  for (const CliArg& arg : ScanArgs(args, options)) {
    if (arg.Positional()) {
      plugins.push_back({arg.value, {}, nullptr, {}});
    } else if (IsStateOption(arg)) {
      if (plugins.empty()) throw UsageError("--" + arg.option + " must follow the plug-in it is for");
      plugins.back().state.push_back(arg);
    } else if (arg.option == "seconds") {
      settings.seconds = ParseDouble("--seconds", arg.value, 0.001, 3600.0);
    } else if (arg.option == "repeats") {
      settings.repeats = static_cast<int>(ParseInt("--repeats", arg.value, 1, 1000));
    } else if (arg.option == "channels") {
      settings.channels = static_cast<int>(ParseInt("--channels", arg.value, 1, 64));
    } else if (arg.option == "callback") {
      if (!ParseAudioCallback(arg.value, &settings.callback)) {
        throw UsageError("--callback: expected float, double or accumulate, got '" + arg.value + "'");
      }
    } else {
      ApplyHostOption(arg, &settings.host);
    }
  }
  if (plugins.empty()) throw UsageError("usage: vsthost bench PLUGIN [options] [PLUGIN [options] ...]");

  // Every plug-in is opened, given its state, checked for the chosen callback and switched on
  // before any timing starts, so no setup cost falls inside a measured run.
  for (BenchPlugin& p : plugins) {
    p.instance = OpenPlugin(p.path, settings.host);
    for (const CliArg& arg : p.state) ApplyStateOption(*p.instance, arg, settings.host.chunkKind);
    CheckCanProcess(*p.instance, settings.callback);
    p.instance->SetMains(true);
  }
  // The duration becomes a whole number of frames, with at least one: 2 s at 48000 Hz gives 96000.
  const int frames = std::max(1, static_cast<int>(std::lround(settings.seconds * settings.host.sampleRate)));
  // Only the double callback needs double samples. Both float and accumulate run on float buffers.
  if (settings.callback == AudioCallback::kDouble) {
    Measure<double>(plugins, settings, frames);
  } else {
    Measure<float>(plugins, settings, frames);
  }

  // This is the length of the audio actually streamed, taken from the rounded frame count rather
  // than the requested seconds.
  const double audioSeconds = frames / settings.host.sampleRate;
  out << Printf("%.3f s of noise, %d channel(s) at %g Hz, blocks of %d, %s, median of %d runs\n",
                audioSeconds, settings.channels, settings.host.sampleRate, settings.host.blockSize,
                CallbackFunctionName(settings.callback), settings.repeats);
  out << Printf("%3s %12s %13s %8s  %s\n", "#", "ns/sample", "x real time", "vs #1", "plug-in");
  // A run never takes less than the clock's resolution.
  const double first = std::max(Median(plugins[0].runs), 1e-9);
  for (size_t i = 0; i < plugins.size(); ++i) {
    const double median = std::max(Median(plugins[i].runs), 1e-9);
    out << Printf("%3d %12.3f %13.1f %8.3f  %s (%s)\n", static_cast<int>(i + 1),
                  median * 1e9 / (static_cast<double>(frames) * settings.channels),
                  audioSeconds / median, median / first, plugins[i].path.c_str(),
                  plugins[i].instance->EffectName().c_str());
  }
  return 0;
}

}  // namespace vsthost
