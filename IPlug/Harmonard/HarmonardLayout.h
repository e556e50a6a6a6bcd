// The harmonic equaliser's editor: the drum equaliser's layout on its own
// background, without read-outs (the background prints each knob's default).
#pragma once

#include <memory>

#include "IGraphicsBase.h"

// Stores the two meter controls' indices in meters.
std::unique_ptr<IGraphicsBase> BuildHarmonardEditor(IPlugBase& plug, int meters[2]);
