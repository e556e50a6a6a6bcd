// Command-line scanning and value parsing for the vsthost commands.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vsthost {

// A usage error: wrong options or values. Reported with exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure while doing the work: files, plug-ins. Reported with status 1.
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument in command-line order: an option with its value ("--set
// a=1" or "--set=a=1"), or a positional argument (empty option).
struct CliArg {
  std::string option;  // without the leading dashes
  std::string value;
  bool Positional() const { return option.empty(); }
};

struct OptionSet {
  std::set<std::string> withValue;
  std::set<std::string> flags;
};

// Throws UsageError for an unknown option or a missing value. "--" ends the
// options: everything after it is positional.
std::vector<CliArg> ScanArgs(const std::vector<std::string>& args, const OptionSet& options);

// Strict number parsing: the whole text, finite, within the bounds given.
double ParseDouble(const std::string& what, const std::string& text, double low, double high);
long ParseInt(const std::string& what, const std::string& text, long low, long high);

// Splits "KEY=VALUE" at the first or the last '=', whichever side may
// hold one; throws UsageError without one or with an empty key.
enum class SplitAt { kFirst, kLast };
void SplitAssignment(const std::string& what, const std::string& text, SplitAt at,
                     std::string* key, std::string* value);

}  // namespace vsthost
