// C++ reserves the name main for the program's entry, so the second export is
// given its symbol name through an assembler label.
#include "../IPlugVSTEntry.h"

IPLUG_EXPORT AEffect* VSTMainAlias(audioMasterCallback hostCallback) __asm__("main");

AEffect* VSTMainAlias(audioMasterCallback hostCallback) { return VSTPluginMain(hostCallback); }
