/*
 * Implements the info command: it opens the plug-in, applies any state options, then prints the
 * effect record, the parameter list and the program list, in that order. --params limits how many
 * parameter rows appear, and when it is given more than once, the last value wins.
 */
#include <climits>

#include "CliCommands.h"
#include "CliPlugin.h"
#include "CliReport.h"

namespace vsthost {

int RunInfo(const Args& args, std::ostream& out) {
  OptionSet own;
  own.withValue = {"params"};
  const PluginCommand command = ScanPluginCommand(args, own, 1, "vsthost info PLUGIN [options]");
  // INT_MAX stands for "no limit", matching the default of PrintParameters.
  int listed = INT_MAX;
  for (const CliArg& arg : command.own) listed = static_cast<int>(ParseInt("--params", arg.value, 0, INT_MAX));
  std::unique_ptr<VstInstance> plugin = OpenPlugin(command.positional[0], command.host);
  ApplyStateOptions(*plugin, command);
  PrintEffect(*plugin, out);
  PrintParameters(*plugin, out, listed);
  PrintPrograms(*plugin, out);
  return 0;
}

}  // namespace vsthost
