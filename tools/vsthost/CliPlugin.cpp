/*
 * Shared handling for plug-in commands, used in the order ScanPluginCommand, OpenPlugin,
 * ApplyStateOptions. Scanning sorts the arguments into positional, state, host and the command's
 * own options. Host options are applied at once, so a later repeat overrides an earlier one. State
 * options are only collected, because they need an open plug-in's parameter and program counts.
 * They run afterwards in command-line order, all using the chunk kind from the last --chunk,
 * wherever it stood.
 */
#include "CliPlugin.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "FileBytes.h"

namespace vsthost {

namespace {

// 1 << 20, the largest block size --block accepts, is 1048576 frames.
constexpr VstInt32 kMaxBlockSize = 1 << 20;

// Decides between index and name: "-1", "+3" or "1.5" are not all digits and are looked up as
// names.
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Checked before ParseInt, because with no programs the upper bound would be -1, below the lower
// bound.
int ProgramIndex(VstInstance& plugin, const std::string& text) {
  if (plugin.NumPrograms() < 1) throw UsageError("the plug-in has no programs");
  return static_cast<int>(ParseInt("program", text, 0, plugin.NumPrograms() - 1));
}

// Splits at the last '=' so that a parameter name may contain '='. The value is parsed as a double
// within 0..1 and then narrowed to float.
void SetParameter(VstInstance& plugin, const std::string& assignment) {
  std::string key, text;
  SplitAssignment("--set", assignment, SplitAt::kLast, &key, &text);
  const int index = ResolveParameter(plugin, key);
  plugin.SetParameter(index, static_cast<float>(ParseDouble("--set " + key, text, 0.0, 1.0)));
}

void RenameProgram(VstInstance& plugin, const std::string& assignment) {
  std::string number, name;
  SplitAssignment("--rename", assignment, SplitAt::kFirst, &number, &name);
  // VST names only the current program. Going back to the one before would
  // be a second program change, with its own effects on the plug-in's state.
  const int index = ProgramIndex(plugin, number);
  // SetProgram is skipped when the program is already current, so no extra program change reaches
  // the plug-in.
  if (index != plugin.Program()) plugin.SetProgram(index);
  plugin.SetProgramName(name);
}

void LoadChunk(VstInstance& plugin, const std::string& path, ChunkKind kind) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(path, &bytes, &error)) throw RunError(error);
  // A return of 0 from SetChunk is taken as the plug-in refusing the data.
  if (plugin.SetChunk(kind, bytes) == 0) throw RunError(path + ": the plug-in refused the chunk");
}

void SaveChunk(VstInstance& plugin, const std::string& path, ChunkKind kind) {
  const std::vector<uint8_t> bytes = plugin.GetChunk(kind);
  // An empty chunk is treated as failure, so no empty file is written.
  if (bytes.empty()) throw RunError("the plug-in handed no chunk");
  std::string error;
  if (!WriteFileBytes(path, bytes, &error)) throw RunError(error);
}

}  // namespace

void AddHostOptions(OptionSet* options) {
  options->withValue.insert(
      {"entry", "host-product", "host-vendor", "host-version", "rate", "block", "chunk"});
}

// Bad values throw UsageError; false means the argument is no host option at all and is left to
// the caller. --host-version accepts the full signed 32-bit range, and --rate accepts 1 to 1e7.
bool ApplyHostOption(const CliArg& arg, HostOptions* options) {
  if (arg.option == "entry") {
    if (!ParseEntryPoint(arg.value, &options->entry)) {
      throw UsageError("--entry: expected VSTPluginMain, main or any, got '" + arg.value + "'");
    }
  } else if (arg.option == "host-product") {
    options->identity.product = arg.value;
  } else if (arg.option == "host-vendor") {
    options->identity.vendor = arg.value;
  } else if (arg.option == "host-version") {
    options->identity.vendorVersion =
        static_cast<VstInt32>(ParseInt("--host-version", arg.value, INT32_MIN, INT32_MAX));
  } else if (arg.option == "rate") {
    options->sampleRate = ParseDouble("--rate", arg.value, 1.0, 1e7);
    // Records that --rate was given, which the 48000 default alone cannot show.
    options->sampleRateGiven = true;
  } else if (arg.option == "block") {
    options->blockSize = static_cast<VstInt32>(ParseInt("--block", arg.value, 1, kMaxBlockSize));
  } else if (arg.option == "chunk") {
    if (arg.value != "bank" && arg.value != "program") {
      throw UsageError("--chunk: expected bank or program, got '" + arg.value + "'");
    }
    options->chunkKind = arg.value == "bank" ? ChunkKind::kBank : ChunkKind::kProgram;
  } else {
    return false;
  }
  return true;
}

// The plug-in is opened before the sample rate and block size are set on it.
std::unique_ptr<VstInstance> OpenPlugin(const std::string& path, const HostOptions& options) {
  std::string error;
  std::unique_ptr<VstInstance> plugin =
      VstInstance::Load(path, options.entry, options.identity, &error);
  if (!plugin) throw RunError(error);
  plugin->Open();
  plugin->SetSampleRate(options.sampleRate);
  plugin->SetBlockSize(options.blockSize);
  return plugin;
}

void AddStateOptions(OptionSet* options) {
  options->withValue.insert({"set", "program", "rename", "load-chunk", "save-chunk"});
}

// This list must match the one in AddStateOptions, or ScanPluginCommand files a state option as a
// host option or as the command's own.
bool IsStateOption(const CliArg& arg) {
  return arg.option == "set" || arg.option == "program" || arg.option == "rename" ||
         arg.option == "load-chunk" || arg.option == "save-chunk";
}

void ApplyStateOption(VstInstance& plugin, const CliArg& arg, ChunkKind kind) {
  if (arg.option == "set") {
    SetParameter(plugin, arg.value);
  } else if (arg.option == "program") {
    plugin.SetProgram(ProgramIndex(plugin, arg.value));
  } else if (arg.option == "rename") {
    RenameProgram(plugin, arg.value);
  } else if (arg.option == "load-chunk") {
    LoadChunk(plugin, arg.value, kind);
  } else if (arg.option == "save-chunk") {
    SaveChunk(plugin, arg.value, kind);
  }
}

PluginCommand ScanPluginCommand(const std::vector<std::string>& args, const OptionSet& own,
                                size_t positional, const char* usage) {
  // Works on a copy so the caller's set is left untouched. State options are checked before host
  // options, and host options before the command's own.
  OptionSet options = own;
  AddHostOptions(&options);
  AddStateOptions(&options);
  PluginCommand command;
  for (const CliArg& arg : ScanArgs(args, options)) {
    if (arg.Positional()) {
      command.positional.push_back(arg.value);
    } else if (IsStateOption(arg)) {
      command.state.push_back(arg);
    } else if (!ApplyHostOption(arg, &command.host)) {
      command.own.push_back(arg);
    }
  }
  // The count is checked after the whole scan, so an unknown or malformed option is reported
  // before a wrong number of positional arguments.
  if (command.positional.size() != positional) throw UsageError(std::string("usage: ") + usage);
  return command;
}

void ApplyStateOptions(VstInstance& plugin, const PluginCommand& command) {
  // Each state option runs with the chunk kind left by the last --chunk, not the one in effect at
  // its own position.
  for (const CliArg& arg : command.state) ApplyStateOption(plugin, arg, command.host.chunkKind);
}

// An all-digit key is an index within 0..NumParams()-1, so "3" needs at least 4 parameters. Any
// other key goes to FindParameter, and a negative result from it becomes a UsageError.
int ResolveParameter(VstInstance& plugin, const std::string& key) {
  if (AllDigits(key)) {
    if (plugin.NumParams() < 1) throw UsageError("the plug-in has no parameters");
    return static_cast<int>(ParseInt("parameter index", key, 0, plugin.NumParams() - 1));
  }
  const int index = plugin.FindParameter(key);
  if (index < 0) throw UsageError("no single parameter is named '" + key + "'");
  return index;
}

}  // namespace vsthost
