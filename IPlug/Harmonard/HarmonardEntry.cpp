#include "Harmonard.h"
#include "IPlugVSTEntry.h"

// Makes a new Harmonard instance bound to the given host callback.
IPlugVST* MakePlug(audioMasterCallback hostCallback) { return new Harmonard(hostCallback); }
