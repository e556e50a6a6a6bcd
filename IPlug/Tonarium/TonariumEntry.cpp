/*
 * Each host call to the entry builds a new Tonarium here.
 */
#include "Tonarium.h"
#include "IPlugVSTEntry.h"

IPlugVST* MakePlug(audioMasterCallback hostCallback) { return new Tonarium(hostCallback); }
