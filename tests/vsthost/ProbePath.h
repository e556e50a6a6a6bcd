// The probe plug-in sits beside the test programs, which run in its folder.
#pragma once

#include <string>

inline std::string ProbePath() { return FERN_PROBE_FILE; }
