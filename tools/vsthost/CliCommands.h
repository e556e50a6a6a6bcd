// The vsthost commands. Each takes the arguments after its name, writes its
// report to out and throws UsageError or RunError; the return value is the
// exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vsthost {

typedef std::vector<std::string> Args;

int RunInfo(const Args& args, std::ostream& out);
int RunRender(const Args& args, std::ostream& out);
int RunPrograms(const Args& args, std::ostream& out);
int RunChunk(const Args& args, std::ostream& out);
int RunBench(const Args& args, std::ostream& out);
int RunTone(const Args& args, std::ostream& out);
int RunEditor(const Args& args, std::ostream& out);

}  // namespace vsthost
