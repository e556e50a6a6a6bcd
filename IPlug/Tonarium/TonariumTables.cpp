/*
 * The three per-band tables, each indexed by band number with twelve entries per octave. Tonarium
 * reads entry n for band n: the frequency as its centre, and the two names for parameters
 * kBandGain1 + n and kBandQ1 + n. An entry's position therefore decides which parameter and which
 * frequency belong together. Frequencies double from one octave row to the next: A1 is 55, A2 is
 * 110, A3 is 220, and band 45 (the row beginning 262, column 9) is 440. Values below 131 Hz keep
 * one decimal, and the values above are whole hertz.
 */
#include "TonariumTables.h"

// clang-format off
// One row per octave, C to B.
const double kTonariumBandHz[kTonariumBands] = {
      32.7,   34.6,   36.7,   38.9,   41.2,   43.7,   46.2,     49,   51.9,     55,   58.3,   61.7,
      65.4,   69.3,   73.4,   77.8,   82.4,   87.3,   92.5,     98,    104,    110,  116.6,  123.5,
       131,    139,    147,  155.6,    165,    175,    185,    196,    208,    220,    233,    247,
       262,    277,    294,    311,    330,    349,    370,    392,    415,    440,    466,    494,
       523,    554,    587,    622,    659,    698,    740,    784,    830,    880,    932,    988,
      1047,   1109,   1175,   1245,   1319,   1397,   1480,   1568,   1661,   1760,   1865,   1976,
      2093,   2218,   2349,   2489,   2637,   2794,   2960,   3136,   3322,   3520,   3729,   3951,
      4186,   4435,   4699,   4978,   5274,   5588,   5920,   6272,   6645,   7040,   7459,   7902,
      8372,   8869,   9397,   9956,  10548,  11175,  11839,  12544,  13289,  14080,  14917,  15804,
};

// Each octave on two lines, C to F and F# to B.
const char* const kTonariumGainNames[kTonariumBands] = {
    "C1 Gain", "C#1 Gain", "D1 Gain", "D#1 Gain", "E1 Gain", "F1 Gain",
    "F#1 Gain", "G1 Gain", "Gs1 Gain", "A1 Gain", "As1 Gain", "B1 Gain",
    "C2 Gain", "C#2 Gain", "D2 Gain", "D#2 Gain", "E2 Gain", "F2 Gain",
    "F#2 Gain", "G2 Gain", "Gs2 Gain", "A2 Gain", "As2 Gain", "B2 Gain",
    "C3 Gain", "C#3 Gain", "D3 Gain", "D#3 Gain", "E3 Gain", "F3 Gain",
    "F#3 Gain", "G3 Gain", "Gs3 Gain", "A3 Gain", "As3 Gain", "B3 Gain",
    "C4 Gain", "C#4 Gain", "D4 Gain", "D#4 Gain", "E4 Gain", "F4 Gain",
    "F#4 Gain", "G4 Gain", "Gs4 Gain", "A4 Gain", "As4 Gain", "B4 Gain",
    "C5 Gain", "C#5 Gain", "D5 Gain", "D#5 Gain", "E5 Gain", "F5 Gain",
    "F#5 Gain", "G5 Gain", "Gs5 Gain", "A5 Gain", "As5 Gain", "B5 Gain",
    "C6 Gain", "C#6 Gain", "D6 Gain", "D#6 Gain", "E6 Gain", "F6 Gain",
    "F#6 Gain", "G6 Gain", "Gs6 Gain", "A6 Gain", "As6 Gain", "B6 Gain",
    "C7 Gain", "C#7 Gain", "D7 Gain", "D#7 Gain", "E7 Gain", "F7 Gain",
    "F#7 Gain", "G7 Gain", "Gs7 Gain", "A7 Gain", "As7 Gain", "B7 Gain",
    "C8 Gain", "C#8 Gain", "D8 Gain", "D#8 Gain", "E8 Gain", "F8 Gain",
    "F#8 Gain", "G8 Gain", "Gs8 Gain", "A8 Gain", "As8 Gain", "B8 Gain",
    "C9 Gain", "C#9 Gain", "D9 Gain", "D#9 Gain", "E9 Gain", "F9 Gain",
    "F#9 Gain", "G9 Gain", "Gs9 Gain", "A9 Gain", "As9 Gain", "B9 Gain",
};

// The bandwidth names follow the same order as the gain names, so both tables have the same length
// and band n's pair shares a note and octave. Each octave still spans two source lines, C to F and
// then F# to B.
const char* const kTonariumQNames[kTonariumBands] = {
    "C1 Q", "C#1 Q", "D1 Q", "D#1 Q", "E1 Q", "F1 Q",
    "F#1 Q", "G1 Q", "G#1 Q", "A1 Q", "A#1 Q", "B1 Q",
    "C2 Q", "C#2 Q", "D2 Q", "D#2 Q", "E2 Q", "F2 Q",
    "F#2 Q", "G2 Q", "G#2 Q", "A2 Q", "A#2 Q", "B2 Q",
    "C3 Q", "C#3 Q", "D3 Q", "D#3 Q", "E3 Q", "F3 Q",
    "F#3 Q", "G3 Q", "G#3 Q", "A3 Q", "A#3 Q", "B3 Q",
    "C4 Q", "C#4 Q", "D4 Q", "D#4 Q", "E4 Q", "F4 Q",
    "F#4 Q", "G4 Q", "G#4 Q", "A4 Q", "A#4 Q", "B4 Q",
    "C5 Q", "C#5 Q", "D5 Q", "D#5 Q", "E5 Q", "F5 Q",
    "F#5 Q", "G5 Q", "G#5 Q", "A5 Q", "A#5 Q", "B5 Q",
    "C6 Q", "C#6 Q", "D6 Q", "D#6 Q", "E6 Q", "F6 Q",
    "F#6 Q", "G6 Q", "G#6 Q", "A6 Q", "A#6 Q", "B6 Q",
    "C7 Q", "C#7 Q", "D7 Q", "D#7 Q", "E7 Q", "F7 Q",
    "F#7 Q", "G7 Q", "G#7 Q", "A7 Q", "A#7 Q", "B7 Q",
    "C8 Q", "C#8 Q", "D8 Q", "D#8 Q", "E8 Q", "F8 Q",
    "F#8 Q", "G8 Q", "G#8 Q", "A8 Q", "A#8 Q", "B8 Q",
    "C9 Q", "C#9 Q", "D9 Q", "D#9 Q", "E9 Q", "F9 Q",
    "F#9 Q", "G9 Q", "G#9 Q", "A9 Q", "A#9 Q", "B9 Q",
};
// clang-format on
