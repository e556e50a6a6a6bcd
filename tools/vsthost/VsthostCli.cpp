/*
 * Runs the vsthost command line: the first argument picks a handler from a fixed table of command
 * names, and the remaining arguments go to that handler as Args along with the output stream.
 * Handlers write results to out and report failure by throwing. RunVsthost turns each outcome into
 * an exit status and prints diagnostics to err. A usage error gets a pointer to --help, and a
 * missing, help or unknown command prints the usage text.
 */
#include "VsthostCli.h"

#include "CliArgs.h"
#include "CliCommands.h"

namespace vsthost {

namespace {

// Printed in full for help requests, an empty command line and an unknown command. It only
// documents the options, so it must be kept in step with the handlers by hand.
const char kUsage[] =
    "usage: vsthost COMMAND ...\n"
    "  info PLUGIN [STATE...] [--params N]     what a host sees: the AEffect record, names,\n"
    "                                          parameters (the first N) and programs\n"
    "  render PLUGIN IN.wav OUT.wav [STATE...] [--callback float|double|accumulate]\n"
    "                                          [--format pcm16|float]\n"
    "  programs PLUGIN [STATE...]              list the programs after the state options\n"
    "  chunk save PLUGIN FILE [STATE...]       write the plug-in's state chunk to FILE\n"
    "  chunk load PLUGIN FILE [STATE...]       load FILE, then list the parameters\n"
    "  bench PLUGIN [STATE...] [PLUGIN [STATE...] ...] [--seconds S] [--repeats N]\n"
    "                                          [--channels C] [--callback float|double|accumulate]\n"
    "  tone OUT.wav [--freq HZ] [--seconds S] [--amp A] [--rate HZ] [--channels 1|2]\n"
    "                                          [--format pcm16|float]\n"
    "  editor PLUGIN OUT.png [STATE...] [--mouse SCRIPT] [--wait MS] [--audio]\n"
    "                 [--amplitude A] [--reopen N] [--close-with-editor-open]\n"
    "                                          open the editor in a window, play the script,\n"
    "                                          save its picture; prints the edits it reports\n"
    "    SCRIPT: actions separated by ';', coordinates in editor pixels:\n"
    "      down X Y, up X Y, move X Y, dblclick X Y, rdown X Y, rup X Y, wheel X Y STEPS\n"
    "      (mouse actions may end with shift, ctrl, alt), key NAME [COUNT], type TEXT,\n"
    "      wait MS, set PARAM VALUE, audio on|off, shot FILE.png, close, open\n"
    "host options (every PLUGIN command):\n"
    "  --host-product TEXT  --host-vendor TEXT  --host-version N   what the host answers\n"
    "                                          (an empty product answers nothing)\n"
    "  --entry VSTPluginMain|main|any          the export to call (default any)\n"
    "  --rate HZ (default 48000, render: the file's)  --block N (default 512)\n"
    "  --chunk bank|program                    the chunk kind for --load-chunk/--save-chunk\n"
    "STATE options, run in the order given after the plug-in is opened:\n"
    "  --set NAME_OR_INDEX=VALUE               a parameter's normalized value, 0 to 1\n"
    "  --program N                             select program N\n"
    "  --rename N=TEXT                         select program N and name it\n"
    "  --load-chunk FILE  --save-chunk FILE\n"
    "Chunk files hold the plug-in's chunk bytes as it hands them.\n";

}  // namespace

int RunVsthost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Each name is matched exactly, with case, against the first argument. A new command needs an
  // entry here and a handler with this signature. The handlers receive out but not err, because
  // errors reach err only through the exceptions caught below.
  static const struct {
    const char* name;
    int (*run)(const Args&, std::ostream&);
  } kCommands[] = {{"info", RunInfo},   {"render", RunRender}, {"programs", RunPrograms},
                   {"chunk", RunChunk}, {"bench", RunBench},   {"tone", RunTone},
                   {"editor", RunEditor}};
  // With no arguments the usage goes to err with status 2, as for any usage error. An explicit
  // help request prints it to out and succeeds with 0.
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    (args.empty() ? err : out) << kUsage;
    return args.empty() ? 2 : 0;
  }
  for (const auto& command : kCommands) {
    if (args[0] != command.name) continue;
    try {
      // The command name itself is dropped, so a handler's arguments start after it, e.g. "render
      // p.dll a.wav b.wav" gives RunRender the three words after render.
      return command.run(Args(args.begin() + 1, args.end()), out);
    } catch (const UsageError& e) {
      // This handler comes before the std::exception handler because handlers are tried in order.
      // That gives usage errors status 2 and a hint instead of status 1.
      err << "vsthost " << command.name << ": " << e.what() << "\n" << "(vsthost --help for usage)\n";
      return 2;
    } catch (const std::exception& e) {
      err << "vsthost " << command.name << ": " << e.what() << "\n";
      return 1;
    }
  }
  // Reached only when no table entry matched, because each match returns from inside the loop.
  err << "vsthost: unknown command '" << args[0] << "'\n" << kUsage;
  return 2;
}

}  // namespace vsthost
