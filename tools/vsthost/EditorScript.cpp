/*
 * Parses the editor command's script into a list of steps. ParseEditorScript splits the text on
 * ';' and trims each piece. ParseAction then picks the step from its first word: mouse verbs go
 * through the kMouseActions table and MouseStep, while type, key, wait, set, audio and shot each
 * check their own word count and ranges. Every malformed action throws UsageError quoting it.
 */
#include "EditorScript.h"

#include <cctype>
#include <sstream>

#include "CliArgs.h"

namespace vsthost {

namespace {

// Bounds coordinates to the 16-bit signed range, applied with either sign.
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxWaitMs = 600000;
constexpr int kMaxKeyCount = 1000;

// Returns an empty string for text that is all whitespace. Otherwise it cuts the span from the
// first to the last non-whitespace character.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct MouseAction {
  const char* name;
  UserInput::Kind kind;
  bool hasSteps;
};

// The mouse verbs share one parser. Only wheel takes a third number, its step count.
const MouseAction kMouseActions[] = {
    {"down", UserInput::kLeftDown, false},   {"up", UserInput::kLeftUp, false},
    {"move", UserInput::kMove, false},       {"dblclick", UserInput::kDoubleClick, false},
    {"rdown", UserInput::kRightDown, false}, {"rup", UserInput::kRightUp, false},
    {"wheel", UserInput::kWheel, true},
};

int Coordinate(const std::string& action, const std::string& text) {
  return static_cast<int>(ParseInt(action, text, -kMaxCoordinate, kMaxCoordinate));
}

EditorStep MouseStep(const MouseAction& m, const std::vector<std::string>& words,
                     const std::string& action) {
  // Counts the numbers after the verb: "wheel 10 20 -3 shift" reads x 10, y 20, steps -3, then the
  // modifier shift.
  const size_t numbers = m.hasSteps ? 3 : 2;
  if (words.size() < 1 + numbers) throw UsageError("'" + action + "': too few numbers");
  EditorStep step;
  step.kind = EditorStep::kInput;
  step.input.kind = m.kind;
  step.input.x = Coordinate(action, words[1]);
  step.input.y = Coordinate(action, words[2]);
  if (m.hasSteps) step.input.steps = static_cast<int>(ParseInt(action, words[3], -100, 100));
  // Only modifier words may follow the numbers; they can come in any order, and a repeated one has
  // no further effect.
  for (size_t i = 1 + numbers; i < words.size(); ++i) {
    if (words[i] == "shift") {
      step.input.shift = true;
    } else if (words[i] == "ctrl") {
      step.input.ctrl = true;
    } else if (words[i] == "alt") {
      step.input.alt = true;
    } else {
      throw UsageError("'" + action + "': unknown word '" + words[i] + "'");
    }
  }
  return step;
}

EditorStep ParseAction(const std::string& action) {
  const std::vector<std::string> words = Words(action);
  // The caller passes only trimmed, non-empty actions, so there is always a first word.
  const std::string& verb = words[0];
  for (const MouseAction& m : kMouseActions) {
    if (verb == m.name) return MouseStep(m, words, action);
  }
  EditorStep step;
  if (verb == "type") {
    // Takes the rest of the line after the verb, keeping inner spaces, so "type  hello world"
    // types "hello world" and "type" alone types nothing. Because the action is trimmed, the first
    // "type" found is the verb itself.
    const std::string text = Trim(action.substr(action.find("type") + 4));
    for (char c : text) {
      if (!std::isprint(static_cast<unsigned char>(c))) {
        throw UsageError("'" + action + "': only printable characters can be typed");
      }
    }
    step.kind = EditorStep::kInput;
    step.input.kind = UserInput::kText;
    step.input.text = text;
    return step;
  }
  // The counts include the verb, so "key tab 3" is three words.
  const auto expect = [&](size_t low, size_t high) {
    if (words.size() < low || words.size() > high)
      throw UsageError("'" + action + "': wrong number of words");
  };
  if (verb == "key") {
    expect(2, 3);
    if (!IsKnownKeyName(words[1]))
      throw UsageError("'" + action + "': unknown key '" + words[1] + "'");
    step.kind = EditorStep::kInput;
    step.input.kind = UserInput::kKey;
    step.input.text = words[1];
    // The optional count repeats the key press, from 1 to kMaxKeyCount times.
    if (words.size() == 3)
      step.count = static_cast<int>(ParseInt(action, words[2], 1, kMaxKeyCount));
  } else if (verb == "wait") {
    expect(2, 2);
    step.kind = EditorStep::kWait;
    step.milliseconds = static_cast<int>(ParseInt(action, words[1], 0, kMaxWaitMs));
  } else if (verb == "set") {
    expect(3, 3);
    step.kind = EditorStep::kSet;
    step.key = words[1];
    // Only the value is checked here, to the normalized range 0 to 1. The parameter name or index
    // is resolved only when the step is played.
    step.value = ParseDouble(action, words[2], 0.0, 1.0);
  } else if (verb == "audio") {
    expect(2, 2);
    if (words[1] != "on" && words[1] != "off")
      throw UsageError("'" + action + "': expected on or off");
    step.kind = EditorStep::kAudio;
    step.on = words[1] == "on";
  } else if (verb == "shot") {
    expect(2, 2);
    step.kind = EditorStep::kShot;
    step.key = words[1];
  } else {
    throw UsageError("unknown editor action '" + action + "'");
  }
  return step;
}

}  // namespace

// Single characters must be a digit or a lowercase letter, so "a" is accepted but "A" is not.
// Longer names must match the table exactly.
bool IsKnownKeyName(const std::string& name) {
  static const char* const kNames[] = {"return", "escape", "backspace", "delete", "tab", "space",
                                       "home",   "end",    "left",      "right",  "up",  "down"};
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    return std::isdigit(c) || (c >= 'a' && c <= 'z');
  }
  for (const char* known : kNames) {
    if (name == known) return true;
  }
  return false;
}

std::vector<EditorStep> ParseEditorScript(const std::string& script) {
  std::vector<EditorStep> steps;
  std::istringstream in(script);
  // Empty pieces are skipped, so a script such as "down 1 2;; up 1 2;" gives two steps.
  for (std::string action; std::getline(in, action, ';');) {
    action = Trim(action);
    if (action.empty()) continue;
    EditorStep step = ParseAction(action);
    // Stores the trimmed action as written, so the report echoes exactly what was parsed.
    step.text = action;
    steps.push_back(step);
  }
  return steps;
}

}  // namespace vsthost
