// Looking at shots: counting colours in regions.
#pragma once

#include "support/png_image.h"

struct Region {
  int left, top, right, bottom;  // inclusive
};

// How many pixels of a colour number lie in a region.
inline int CountIn(const PngImage& shot, Region r, int color) {
  int n = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) n += ColorIndex(shot.At(x, y)) == color;
  return n;
}

// How many pixels of a colour number lie outside a region.
inline int CountOutside(const PngImage& shot, Region r, int color) {
  return CountIn(shot, {0, 0, shot.width - 1, shot.height - 1}, color) - CountIn(shot, r, color);
}
