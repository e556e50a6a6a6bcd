#include "Tonarium.h"

Tonarium::Tonarium(audioMasterCallback hostCallback)
    : IPlugVST(hostCallback, kNumParams, "1-1 2-2", 6, "Tonarium", "", "fernhollow", 0x10000,
               VstFourCC('t', 'n', 'r', 'm'), VstFourCC('f', 'h', 'l', 'w'), 0, false, false,
               false) {}
