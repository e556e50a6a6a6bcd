// The chromatic equaliser's editor, 800 x 478: nine octave rows of twelve
// note cells (a bandwidth slider, a note knob and its read-out each), a
// two-bar meter, the output knob with its read-out and the logo link.
#pragma once

#include <memory>

#include "IGraphicsBase.h"

// Builds the whole editor in creation order (the order is the control index)
// and stores the two meter controls' indices in meters. Throws
// IGraphicsMissingImage when an image of the library is missing.
std::unique_ptr<IGraphicsBase> BuildTonariumEditor(IPlugBase& plug, int meters[2]);
