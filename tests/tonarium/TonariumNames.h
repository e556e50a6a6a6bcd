// The names the chromatic equaliser's band parameters must carry, built from
// their rule: note name, octave number, then "Gain" or "Q".
#pragma once

#include <string>

// Band 0 is C1. Gain names spell G# and A# as Gs and As; bandwidth names keep
// the sharps.
inline std::string ExpectedBandParamName(int band, bool gain) {
  static const char* const kNotes[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                       "F#", "G",  "G#", "A",  "A#", "B"};
  std::string note = kNotes[band % 12];
  if (gain && note == "G#") note = "Gs";
  if (gain && note == "A#") note = "As";
  return note + std::to_string(1 + band / 12) + (gain ? " Gain" : " Q");
}
