// Scaling true-colour pictures with pixman: area averaging when shrinking, so that a big emoji
// bitmap or photo keeps its detail as evenly as a small picture can.
#pragma once

#include "images.h"

namespace picture_kit {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest box of a width x height picture's proportions inside box, centred in it.
Box FitInto(double width, double height, Box box);

// Draws picture over canvas (source over), scaled to fill where. At the same size it is an
// exact copy; shrinking averages the areas each canvas pixel covers; growing is bilinear.
void DrawScaled(ColourImage& canvas, const ColourImage& picture, Box where);

}  // namespace picture_kit

namespace picture_kit {

// The smallest part of a picture that holds all its pixels that are not fully transparent.
ColourImage TrimTransparent(const ColourImage& picture);

}  // namespace picture_kit
