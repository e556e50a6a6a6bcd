#include "Harmonard.h"

Harmonard::Harmonard(audioMasterCallback hostCallback)
    : IPlugVST(hostCallback, kNumParams, "1-1 2-2", 6, "Harmonard", "", "fernhollow", 0x10000,
               VstFourCC('h', 'm', 'n', 'd'), VstFourCC('f', 'h', 'l', 'w'), 0, false, false,
               false) {}
