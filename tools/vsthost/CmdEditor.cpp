// editor: opens the plug-in's editor in a host window, plays a script of
// user actions and host events, and saves a picture of the editor, printing
// the edits the plug-in reported to the host on the way.
#include "CliCommands.h"
#include "CliPlugin.h"
#include "EditorScript.h"
#include "EditorSession.h"
#include "PictureFile.h"
#include "Printf.h"

namespace vsthost {

namespace {

// These bounds cap --reopen and --wait when they are parsed.
constexpr int kMaxReopen = 100000;
constexpr int kMaxWaitMs = 600000;

struct EditorOptions {
  std::vector<EditorStep> script;
  // The default of 300 ms of events and idle calls runs after opening and again before the final
  // picture.
  int waitMs = 300;
  int reopen = 0;
  double amplitude = EditorSession::kDefaultAmplitude;
  bool audio = false;
  bool closeWithEditorOpen = false;
};

// Turns the command's own options into settings. Each --mouse script is parsed at once and
// appended, so several --mouse options play in the order given, and a malformed one throws
// UsageError before the plug-in is opened.
EditorOptions ReadOptions(const std::vector<CliArg>& own) {
  EditorOptions options;
  for (const CliArg& arg : own) {
    if (arg.option == "mouse") {
      for (const EditorStep& step : ParseEditorScript(arg.value)) options.script.push_back(step);
    } else if (arg.option == "wait") {
      options.waitMs = static_cast<int>(ParseInt("--wait", arg.value, 0, kMaxWaitMs));
    } else if (arg.option == "reopen") {
      options.reopen = static_cast<int>(ParseInt("--reopen", arg.value, 0, kMaxReopen));
    } else if (arg.option == "amplitude") {
      options.amplitude = ParseDouble("--amplitude", arg.value, 0.0, 1.0);
    } else if (arg.option == "audio") {
      options.audio = true;
    } else if (arg.option == "close-with-editor-open") {
      options.closeWithEditorOpen = true;
    }
  }
  return options;
}

// Prints the begin, automate and end reports the host has collected since the last call, then
// clears them so each report shows only new edits.
void PrintEdits(VstInstance& plugin, std::ostream& out) {
  for (const ParamEdit& edit : plugin.Host().Edits()) {
    switch (edit.kind) {
      case ParamEdit::kBegin:
        out << Printf("  begin %d\n", edit.index);
        break;
      case ParamEdit::kAutomate:
        out << Printf("  automate %d %.9g\n", edit.index, static_cast<double>(edit.value));
        break;
      case ParamEdit::kEnd:
        out << Printf("  end %d\n", edit.index);
        break;
    }
  }
  plugin.Host().ClearEdits();
}

void PrintResources(EditorSession& session, const char* when, std::ostream& out) {
  // Prints one line, such as "resources after opening: NAME VALUE, NAME VALUE", with whatever
  // figures the host window reports.
  out << "resources " << when << ":";
  const char* separator = " ";
  for (const ResourceFigure& figure : session.Window().Resources()) {
    out << separator << figure.name << " " << figure.value;
    separator = ", ";
  }
  out << "\n";
}

void SavePicture(EditorSession& session, const std::string& path, std::ostream& out) {
  const Picture picture = session.Capture();
  std::string error;
  // A failed write throws RunError, so the "picture" line is printed only for a file that was
  // actually written.
  if (!WritePictureFile(path, picture, &error)) throw RunError(error);
  out << Printf("picture %d x %d: %s\n", picture.width, picture.height, path.c_str());
}

void RunStep(VstInstance& plugin, EditorSession& session, const EditorStep& step, double amplitude,
             std::ostream& out) {
  out << "> " << step.text << "\n";
  // A shot step is handled here because it needs the output path and the stream, while every other
  // kind goes to the session.
  if (step.kind == EditorStep::kShot) {
    SavePicture(session, step.key, out);
  } else {
    session.Play(step, amplitude);
  }
  PrintEdits(plugin, out);
}

}  // namespace

int RunEditor(const Args& args, std::ostream& out) {
  OptionSet own;
  own.withValue = {"mouse", "wait", "reopen", "amplitude"};
  own.flags = {"audio", "close-with-editor-open"};
  const PluginCommand command =
      ScanPluginCommand(args, own, 2, "vsthost editor PLUGIN OUT.png [options]");
  const EditorOptions options = ReadOptions(command.own);

  std::unique_ptr<VstInstance> plugin = OpenPlugin(command.positional[0], command.host);
  ApplyStateOptions(*plugin, command);
  // Drops any edits collected while the state options were applied, so the first report shows only
  // what the editor itself sends.
  plugin->Host().ClearEdits();
  EditorSession session(*plugin);
  // Starting the signal before Open means audio is already running while the editor opens.
  if (options.audio) session.SetAudio(options.amplitude);
  session.Open();
  out << Printf("editor %d x %d open\n", session.Width(), session.Height());
  session.Pump(options.waitMs);
  PrintEdits(*plugin, out);
  PrintResources(session, "after opening", out);

  for (const EditorStep& step : options.script) {
    RunStep(*plugin, session, step, options.amplitude, out);
  }
  // Each cycle closes the editor, opens it again and handles one round of pending events. The host
  // window is created only once and reused across cycles.
  if (options.reopen > 0) {
    for (int i = 0; i < options.reopen; ++i) {
      session.Close();
      session.Open();
      session.Pump(0);
    }
    out << Printf("closed and opened again %d times\n", options.reopen);
  }
  session.Pump(options.waitMs);
  PrintEdits(*plugin, out);
  PrintResources(session, "at the end", out);
  // The second positional argument is the final picture, taken after the last wait.
  SavePicture(session, command.positional[1], out);

  // The plug-in is closed first and the session is told to forget its editor only afterwards. The
  // events that follow are then processed with the editor still shown by the window.
  if (options.closeWithEditorOpen) {
    plugin->Close();
    session.Forget();
    session.Pump(options.waitMs);
    out << "closed the plug-in with its editor open\n";
  }
  return 0;
}

}  // namespace vsthost
