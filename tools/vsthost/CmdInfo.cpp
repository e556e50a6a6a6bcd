#include "CliCommands.h"
#include "CliPlugin.h"
#include "CliReport.h"

namespace vsthost {

int RunInfo(const Args& args, std::ostream& out) {
  const PluginCommand command = ScanPluginCommand(args, {}, 1, "vsthost info PLUGIN [options]");
  std::unique_ptr<VstInstance> plugin = OpenPlugin(command.positional[0], command.host);
  ApplyStateOptions(*plugin, command);
  PrintEffect(*plugin, out);
  PrintParameters(*plugin, out);
  PrintPrograms(*plugin, out);
  return 0;
}

}  // namespace vsthost
