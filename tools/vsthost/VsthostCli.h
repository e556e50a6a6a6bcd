// The vsthost command line, callable in-process (by main and by tests).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vsthost {

// args excludes the program name. Returns the exit status: 0 done, 1 failed,
// 2 usage error.
int RunVsthost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vsthost
