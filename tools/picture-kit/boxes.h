// Boxes of pixels, and fitting a picture into one with its proportions kept.
#pragma once

namespace picture_kit {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest box of a width x height picture's proportions inside box, centred in it.
Box FitInto(double width, double height, Box box);

}  // namespace picture_kit
