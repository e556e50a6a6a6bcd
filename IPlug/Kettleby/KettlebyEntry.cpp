/*
 * Each host call to the entry builds a new Kettleby here.
 */
#include "Kettleby.h"
#include "IPlugVSTEntry.h"

IPlugVST* MakePlug(audioMasterCallback hostCallback) { return new Kettleby(hostCallback); }
