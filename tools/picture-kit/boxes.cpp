/*
 * Scales a picture by the smaller of the two side ratios, so that neither side leaves the box, and
 * centres the result.
 */
#include "boxes.h"

#include <algorithm>
#include <cmath>

namespace picture_kit {

Box FitInto(double width, double height, Box box) {
  const double scale = std::min(box.width / width, box.height / height);
  // At least 1, so a thin picture does not vanish: 1000 x 2 into 96 x 49 has a scaled height of
  // 0.19, which becomes 1.
  const int w = std::clamp(static_cast<int>(std::lround(width * scale)), 1, box.width);
  const int h = std::clamp(static_cast<int>(std::lround(height * scale)), 1, box.height);
  return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

}  // namespace picture_kit
