// Putting true-colour pictures into the 16 screen colours.
#pragma once

#include "images.h"

namespace picture_kit {

// Puts layer (the canvas's size) onto canvas in the 16 colours, by Floyd-Steinberg error
// diffusion along serpentine rows. A layer pixel at least half opaque is blended over the
// canvas colour under it and replaces it; the rest of the canvas stays as it is, and no error
// spreads into it, so flat parts drawn in the 16 colours keep clean edges.
void DitherOnto(IndexedImage& canvas, const ColourImage& layer);

}  // namespace picture_kit
