// programs and chunk: the plug-in's programs and state chunks.
#include "CliCommands.h"
#include "CliPlugin.h"
#include "CliReport.h"

namespace vsthost {

int RunPrograms(const Args& args, std::ostream& out) {
  const PluginCommand command =
      ScanPluginCommand(args, {}, 1, "vsthost programs PLUGIN [options]");
  std::unique_ptr<VstInstance> plugin = OpenPlugin(command.positional[0], command.host);
  ApplyStateOptions(*plugin, command);
  PrintPrograms(*plugin, out);
  return 0;
}

// The positional arguments are the action, the plug-in and the file, and the action is checked
// before anything is opened. The chunk kind, bank or program, comes from the host options.
int RunChunk(const Args& args, std::ostream& out) {
  const char* usage = "vsthost chunk save|load PLUGIN FILE [options]";
  const PluginCommand command = ScanPluginCommand(args, {}, 3, usage);
  const std::string& action = command.positional[0];
  const std::string& file = command.positional[2];
  if (action != "save" && action != "load") throw UsageError(std::string("usage: ") + usage);
  std::unique_ptr<VstInstance> plugin = OpenPlugin(command.positional[1], command.host);
  const ChunkKind kind = command.host.chunkKind;
  if (action == "load") {
    // The chunk is loaded first so that the other state options given on the command line can then
    // override parts of it, and the listing shows the combined result.
    ApplyStateOption(*plugin, {"load-chunk", file}, kind);
    ApplyStateOptions(*plugin, command);
    PrintParameters(*plugin, out);
    PrintPrograms(*plugin, out);
  } else {
    // The state options are applied before saving, so the saved chunk includes their effect.
    ApplyStateOptions(*plugin, command);
    ApplyStateOption(*plugin, {"save-chunk", file}, kind);
    out << "saved the " << (kind == ChunkKind::kBank ? "bank" : "program") << " chunk to " << file
        << "\n";
  }
  return 0;
}

}  // namespace vsthost
