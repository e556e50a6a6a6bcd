// The library's entry point and the one function each deliverable supplies.
#pragma once

#include "IPlugVST.h"

// Creates the deliverable's plug-in for a host; defined once per plug-in library.
IPlugVST* MakePlug(audioMasterCallback hostCallback);

#if defined(_WIN32)
#define IPLUG_EXPORT extern "C" __declspec(dllexport)
#else
#define IPLUG_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The host's entry: one call, one instance. The same entry is also exported as
// "main" for hosts that look for that name.
IPLUG_EXPORT AEffect* VSTPluginMain(audioMasterCallback hostCallback);
