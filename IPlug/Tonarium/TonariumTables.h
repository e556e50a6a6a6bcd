// The chromatic equaliser's fixed tables: one entry per band, band 0 = C1 to
// band 107 = B9, semitone by semitone.
#pragma once

constexpr int kTonariumBands = 108;

// Centre frequencies in Hz: equal-tempered pitches rounded by hand, so they
// are stored, never computed.
extern const double kTonariumBandHz[kTonariumBands];
// Gain parameter names spell G# and A# as "Gs" and "As"; bandwidth names keep "#".
extern const char* const kTonariumGainNames[kTonariumBands];
extern const char* const kTonariumQNames[kTonariumBands];
