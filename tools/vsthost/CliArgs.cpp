/*
 * Turns the argument vector into an ordered list of CliArg and parses option values strictly.
 * Every rejection is a UsageError whose message names the offending option or text. ScanArgs knows
 * only the options listed in the OptionSet it is given. The numeric parsers require the whole text
 * to be a number within inclusive bounds.
 */
#include "CliArgs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Printf.h"

namespace vsthost {

std::vector<CliArg> ScanArgs(const std::vector<std::string>& args, const OptionSet& options) {
  std::vector<CliArg> scanned;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An argument is positional after the options end, when it is shorter than 3 characters, or
    // when it does not start with "--". So "-x", "-" and "--" all take this branch, and only the
    // first "--" ends the options; a later one is kept as positional.
    if (optionsEnded || arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      if (arg == "--" && !optionsEnded) {
        optionsEnded = true;
        continue;
      }
      scanned.push_back({"", arg});
      continue;
    }
    const size_t equals = arg.find('=');
    // The name starts after the two dashes and stops before the first '='. "--set=a=1" therefore
    // gives the name "set" and the value "a=1".
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    if (options.flags.count(name)) {
      if (equals != std::string::npos) throw UsageError("--" + name + " takes no value");
      scanned.push_back({name, ""});
    } else if (options.withValue.count(name)) {
      if (equals != std::string::npos) {
        scanned.push_back({name, arg.substr(equals + 1)});
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even when it starts with "--", so "--set --x"
        // gives the value "--x".
        scanned.push_back({name, args[++i]});
      } else {
        throw UsageError("--" + name + " needs a value");
      }
    } else {
      throw UsageError("unknown option --" + name);
    }
  }
  return scanned;
}

// errno is cleared first because strtod sets it only on failure. Empty text is rejected
// explicitly, since strtod on "" leaves end at the terminator. "inf" and "nan" parse but fail the
// isfinite test, and both bounds are inclusive.
double ParseDouble(const std::string& what, const std::string& text, double low, double high) {
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value < low ||
      value > high) {
    throw UsageError(Printf("%s: expected a number from %g to %g, got '%s'", what.c_str(), low,
                            high, text.c_str()));
  }
  return value;
}

// Base 10 only, so "0x10" fails because end stops at 'x'. An overflow sets ERANGE and is rejected
// even when the clamped value lies within the bounds.
long ParseInt(const std::string& what, const std::string& text, long low, long high) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || value < low || value > high) {
    throw UsageError(what + ": expected a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", got '" + text + "'");
  }
  return value;
}

void SplitAssignment(const std::string& what, const std::string& text, SplitAt at,
                     std::string* key, std::string* value) {
  // kLast lets the key hold '=', and kFirst lets the value hold it: "a=b=1" gives "a=b" and "1"
  // with kLast. An empty value, as in "k=", is allowed.
  const size_t equals = at == SplitAt::kFirst ? text.find('=') : text.rfind('=');
  if (equals == std::string::npos || equals == 0) {
    throw UsageError(what + ": expected KEY=VALUE, got '" + text + "'");
  }
  *key = text.substr(0, equals);
  *value = text.substr(equals + 1);
}

}  // namespace vsthost
