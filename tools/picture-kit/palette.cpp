#include "palette.h"

namespace picture_kit {

// Distance weighted by how strongly the eye tells the components apart, with the red weight
// following the mean red of the two colours (the "redmean" approximation).
uint8_t NearestColour(float r, float g, float b) {
  uint8_t best = 0;
  float bestDistance = 0;
  for (uint8_t i = 0; i < Palette.size(); ++i) {
    const Rgb& p = Palette[i];
    const float meanRed = (r + p.r) / 2;
    const float dr = r - p.r, dg = g - p.g, db = b - p.b;
    const float distance = (2 + meanRed / 256) * dr * dr + 4 * dg * dg + (2 + (255 - meanRed) / 256) * db * db;
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int ExactColour(Rgb rgb) {
  for (int i = 0; i < static_cast<int>(Palette.size()); ++i)
    if (Palette[static_cast<std::size_t>(i)] == rgb) return i;
  return -1;
}

}  // namespace picture_kit
