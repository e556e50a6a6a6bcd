// What every plug-in command shares: how the host presents itself, how the
// plug-in is opened, and the state options that run in command-line order.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "VstHost.h"

namespace vsthost {

struct HostOptions {
  HostIdentity identity;
  EntryPoint entry = EntryPoint::Any;
  double sampleRate = 48000.0;
  bool sampleRateGiven = false;
  VstInt32 blockSize = 512;
  ChunkKind chunkKind = ChunkKind::kBank;
};

// --entry, --host-product, --host-vendor, --host-version, --rate, --block, --chunk.
void AddHostOptions(OptionSet* options);
// True when the argument was one of them (and is now in *options).
bool ApplyHostOption(const CliArg& arg, HostOptions* options);

// Loads and opens the plug-in, then sets the sample rate and block size.
// Throws RunError when it cannot be loaded.
std::unique_ptr<VstInstance> OpenPlugin(const std::string& path, const HostOptions& options);

// --set NAME_OR_INDEX=VALUE (normalized 0..1), --program N, --rename N=TEXT
// (selects program N and names it), --load-chunk FILE, --save-chunk FILE.
void AddStateOptions(OptionSet* options);
bool IsStateOption(const CliArg& arg);
// Runs one state option on an open plug-in; throws UsageError or RunError.
void ApplyStateOption(VstInstance& plugin, const CliArg& arg, ChunkKind kind);

// A plug-in command's arguments sorted out, command-line order kept.
struct PluginCommand {
  HostOptions host;
  std::vector<std::string> positional;
  std::vector<CliArg> state;
  std::vector<CliArg> own;  // the command's own options
};

// Scans host, state and the command's own options; throws UsageError unless
// there are exactly `positional` positional arguments.
PluginCommand ScanPluginCommand(const std::vector<std::string>& args, const OptionSet& own,
                                size_t positional, const char* usage);
void ApplyStateOptions(VstInstance& plugin, const PluginCommand& command);

// The parameter a --set key names: a decimal index or a name (see
// VstInstance::FindParameter). Throws UsageError when there is none.
int ResolveParameter(VstInstance& plugin, const std::string& key);

}  // namespace vsthost
