// render: a WAV file through a plug-in into a WAV file.
#include <algorithm>
#include <cmath>

#include "CliAudio.h"
#include "CliCommands.h"
#include "CliPlugin.h"
#include "Printf.h"
#include "WavFile.h"

namespace vsthost {

namespace {

// Plug-in input k reads file channel k, or the last one; file channel c
// takes plug-in output c, or the last one. So a mono file feeds both inputs
// of a stereo plug-in and comes back mono.
template <typename Sample>
void Render(VstInstance& plugin, AudioCallback callback, VstInt32 block, const WavAudio& in,
            WavAudio* out) {
  const int inputs = plugin.Effect()->numInputs;
  const int outputs = plugin.Effect()->numOutputs;
  const int channels = static_cast<int>(in.channels.size());
  const int frames = in.Frames();
  ChannelBuffers<Sample> inBuffers(inputs, block);
  ChannelBuffers<Sample> outBuffers(outputs, block);
  out->channels.assign(channels, std::vector<float>(frames));
  for (int start = 0; start < frames; start += block) {
    const int n = std::min(block, frames - start);
    for (int k = 0; k < inputs; ++k) {
      // The index is clamped to the file's last channel, so extra plug-in inputs repeat that
      // channel.
      const float* source = in.channels[std::min(k, channels - 1)].data() + start;
      std::copy(source, source + n, inBuffers.Channel(k));
    }
    // The accumulate callback adds into what the outputs already hold, so the buffers are zeroed
    // before every block, and every block starts from silence.
    if (callback == AudioCallback::kAccumulate) outBuffers.Fill(Sample(0));
    RunBlock(plugin, callback, inBuffers.Pointers(), outBuffers.Pointers(), n);
    for (int c = 0; c < channels; ++c) {
      // The output index is clamped the same way: a file channel past the plug-in's last output
      // copies that last output.
      const Sample* result = outBuffers.Channel(std::min(c, outputs - 1));
      std::transform(result, result + n, out->channels[c].data() + start,
                     [](Sample x) { return static_cast<float>(x); });
    }
  }
}

// This is the largest absolute sample over all channels, 0 for silence or an empty file.
float Peak(const WavAudio& audio) {
  float peak = 0.0f;
  for (const std::vector<float>& channel : audio.channels) {
    for (float x : channel) peak = std::max(peak, std::fabs(x));
  }
  return peak;
}

std::string Dbfs(float peak) {
  // Converts the peak to decibels below full scale, so a peak of 0.5 gives "-6.02 dBFS"; a zero
  // peak prints "silent" instead of taking log10(0).
  return peak > 0.0f ? Printf("%.2f dBFS", 20.0 * std::log10(peak)) : std::string("silent");
}

int CountNonFinite(const WavAudio& audio) {
  int count = 0;
  for (const std::vector<float>& channel : audio.channels) {
    count += static_cast<int>(std::count_if(channel.begin(), channel.end(),
                                            [](float x) { return !std::isfinite(x); }));
  }
  return count;
}

}  // namespace

int RunRender(const Args& args, std::ostream& out) {
  OptionSet own;
  own.withValue = {"callback", "format"};
  PluginCommand command =
      ScanPluginCommand(args, own, 3, "vsthost render PLUGIN IN.wav OUT.wav [options]");
  AudioCallback callback = AudioCallback::kFloat;
  WavAudio input;
  std::string error;
  if (!ReadWavFile(command.positional[1], &input, &error)) throw RunError(error);
  WavAudio output;
  // The output keeps the input's sample format unless --format overrides it.
  output.format = input.format;
  for (const CliArg& arg : command.own) {
    if (arg.option == "callback" && !ParseAudioCallback(arg.value, &callback)) {
      throw UsageError("--callback: expected float, double or accumulate, got '" + arg.value + "'");
    }
    if (arg.option == "format") {
      if (arg.value != "pcm16" && arg.value != "float") {
        throw UsageError("--format: expected pcm16 or float, got '" + arg.value + "'");
      }
      output.format = arg.value == "pcm16" ? WavFormat::kPcm16 : WavFormat::kFloat32;
    }
  }
  // The plug-in runs at the file's rate unless a rate was given on the command line. The output
  // file still carries the input's rate either way.
  if (!command.host.sampleRateGiven) command.host.sampleRate = input.sampleRate;
  output.sampleRate = input.sampleRate;

  std::unique_ptr<VstInstance> plugin = OpenPlugin(command.positional[0], command.host);
  ApplyStateOptions(*plugin, command);
  CheckCanProcess(*plugin, callback);
  const VstInt32 block = command.host.blockSize;
  // The plug-in is switched on for the render and off afterwards, with the whole file processed in
  // between.
  plugin->SetMains(true);
  if (callback == AudioCallback::kDouble) {
    Render<double>(*plugin, callback, block, input, &output);
  } else {
    Render<float>(*plugin, callback, block, input, &output);
  }
  plugin->SetMains(false);

  const std::string& outPath = command.positional[2];
  if (!WriteWavFile(outPath, output, &error)) throw RunError(error);
  out << Printf("rendered %d frames, %d channel(s) at %g Hz, through %s in blocks of %d\n",
                input.Frames(), static_cast<int>(input.channels.size()), command.host.sampleRate,
                CallbackFunctionName(callback), block);
  out << "peak in " << Dbfs(Peak(input)) << ", out " << Dbfs(Peak(output)) << ": " << outPath << "\n";
  // The file has already been written when this check runs, so the output stays on disk even when
  // the command fails over NaN or infinite samples.
  if (const int bad = CountNonFinite(output)) {
    throw RunError(Printf("the output holds %d samples that are not finite numbers", bad));
  }
  return 0;
}

}  // namespace vsthost
