// The editor command's script: user actions and host events, one after the
// other, e.g. "down 100 200; move 100 150 ctrl; up 100 150; wait 100".
#pragma once

#include <string>
#include <vector>

#include "HostWindow.h"

namespace vsthost {

struct EditorStep {
  enum Kind {
    kInput,  // a user action (input); a kKey action runs `count` times
    kWait,   // events and idle calls for `milliseconds`
    kSet,    // the host sets parameter `key` (index or name) to `value`
    kAudio,  // the host feeds the signal (`on`) or silence from now on
    kShot,   // the editor's picture into the PNG file `key`
  };
  Kind kind = kWait;
  std::string text;  // the action as written, for the report
  UserInput input;
  int count = 1;
  int milliseconds = 0;
  std::string key;
  double value = 0.0;
  bool on = false;
};

// Actions, separated by ';' (coordinates in editor pixels; mouse actions may
// end with the modifier words shift, ctrl, alt):
//   down X Y | up X Y | move X Y | dblclick X Y | rdown X Y | rup X Y
//   wheel X Y STEPS | key NAME [COUNT] | type TEXT
//   wait MS | set PARAM VALUE | audio on|off | shot FILE.png
// Throws UsageError naming the action it cannot read.
std::vector<EditorStep> ParseEditorScript(const std::string& script);

}  // namespace vsthost
