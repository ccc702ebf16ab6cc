// Scaling true-colour pictures with pixman: area averaging when shrinking, so that a big emoji
// bitmap or photo keeps its detail as evenly as a small picture can.
#pragma once

#include "boxes.h"
#include "images.h"

namespace picture_kit {

// Draws picture over canvas (source over), scaled to fill where. At the same size it is an
// exact copy; shrinking averages the areas each canvas pixel covers; growing is bilinear.
void DrawScaled(ColourImage& canvas, const ColourImage& picture, Box where);

}  // namespace picture_kit

namespace picture_kit {

// The smallest part of a picture that holds all its pixels that are not fully transparent.
ColourImage TrimTransparent(const ColourImage& picture);

}  // namespace picture_kit
