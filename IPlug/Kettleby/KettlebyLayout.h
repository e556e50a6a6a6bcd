// The drum equaliser's editor, 800 x 400: background, logo link, a two-bar
// meter, sixteen bandwidth sliders, the output and tune knobs, sixteen band
// knobs and (Kettleby only) a read-out under every knob. Harmonard's editor is
// the same without the read-outs.
#pragma once

#include <memory>

#include "IGraphicsBase.h"

// Builds the whole editor in creation order (the order is the control index)
// and stores the two meter controls' indices in meters. Throws
// IGraphicsMissingImage when an image of the library is missing.
std::unique_ptr<IGraphicsBase> BuildTunedBandsEditor(IPlugBase& plug, const char* background,
                                                     bool readouts, int meters[2]);

std::unique_ptr<IGraphicsBase> BuildKettlebyEditor(IPlugBase& plug, int meters[2]);
