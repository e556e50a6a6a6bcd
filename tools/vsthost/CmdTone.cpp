// tone: a sine test signal, so that a demonstration needs no other file.
#include <cmath>

#include "CliArgs.h"
#include "CliCommands.h"
#include "Printf.h"
#include "WavFile.h"

namespace vsthost {

int RunTone(const Args& args, std::ostream& out) {
  OptionSet options;
  options.withValue = {"freq", "seconds", "amp", "rate", "channels", "format"};
  // These defaults apply when an option is absent: 800 Hz, 1 s, amplitude 0.25, 48000 Hz, one
  // channel.
  double freq = 800.0, seconds = 1.0, amp = 0.25, rate = 48000.0;
  int channels = 1;
  WavAudio audio;
  std::vector<std::string> positional;
  for (const CliArg& arg : ScanArgs(args, options)) {
    if (arg.Positional()) {
      positional.push_back(arg.value);
    } else if (arg.option == "freq") {
      freq = ParseDouble("--freq", arg.value, 0.0, 1e6);
    } else if (arg.option == "seconds") {
      seconds = ParseDouble("--seconds", arg.value, 0.0, 3600.0);
    } else if (arg.option == "amp") {
      amp = ParseDouble("--amp", arg.value, 0.0, 1.0);
    } else if (arg.option == "rate") {
      rate = static_cast<double>(ParseInt("--rate", arg.value, 1, 1000000));
    } else if (arg.option == "channels") {
      channels = static_cast<int>(ParseInt("--channels", arg.value, 1, kWavMaxChannels));
    } else if (arg.value == "pcm16" || arg.value == "float") {
      audio.format = arg.value == "pcm16" ? WavFormat::kPcm16 : WavFormat::kFloat32;
    } else {
      throw UsageError("--format: expected pcm16 or float, got '" + arg.value + "'");
    }
  }
  if (positional.size() != 1) throw UsageError("usage: vsthost tone OUT.wav [options]");

  // The frame count is rounded from the duration, so 1 s at 48000 Hz gives 48000 and 0 s gives an
  // empty file.
  const int frames = static_cast<int>(std::lround(seconds * rate));
  const double kTwoPi = 6.283185307179586;
  std::vector<float> wave(frames);
  // The wave starts at phase zero; at 800 Hz and 48000 Hz one cycle spans 60 samples.
  for (int i = 0; i < frames; ++i) wave[i] = static_cast<float>(amp * std::sin(kTwoPi * freq * i / rate));
  // The rate was parsed as an integer, so this cast loses nothing.
  audio.sampleRate = static_cast<int>(rate);
  // Every channel gets an identical copy of the wave.
  audio.channels.assign(channels, wave);
  std::string error;
  if (!WriteWavFile(positional[0], audio, &error)) throw RunError(error);
  out << Printf("%g Hz at amplitude %g, %d frames, %d channel(s) at %d Hz: %s\n", freq, amp, frames,
                channels, audio.sampleRate, positional[0].c_str());
  return 0;
}

}  // namespace vsthost
