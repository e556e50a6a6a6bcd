// What the info, programs and chunk commands print about an open plug-in.
#pragma once

#include <climits>
#include <ostream>

#include "VstHost.h"

namespace vsthost {

// The AEffect record, the exports, and the names and numbers the plug-in gives.
void PrintEffect(VstInstance& plugin, std::ostream& out);
// Index, name, label, display text and normalized value of each parameter, of
// the first `listed` ones only when there are more (and how many were left).
void PrintParameters(VstInstance& plugin, std::ostream& out, int listed = INT_MAX);
// Every program's name, the current one marked with '*'.
void PrintPrograms(VstInstance& plugin, std::ostream& out);

}  // namespace vsthost
