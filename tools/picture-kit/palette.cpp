/*
 * Matches RGB values to the 16 palette numbers in three ways. NearestColour compares in weighted
 * RGB; AreaColour takes an exact match if ExactColour finds one, and otherwise strengthens the
 * colour and compares in Lab. Both searches scan the whole palette by squared distance, which
 * orders candidates as the true distance would.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>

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
    // Green always weighs 4. At a mean red of 200, red weighs about 2.78 and blue about 2.21; at
    // low mean red blue outweighs red.
    const float distance = (2 + meanRed / 256) * dr * dr + 4 * dg * dg + (2 + (255 - meanRed) / 256) * db * db;
    // The first entry sets the starting distance, and the strict comparison leaves ties with the
    // lower number.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

namespace {

struct Lab {
  double l, a, b;
};

// Undoes the sRGB curve, from 0-255 to linear 0-1: 128 gives about 0.216. Values up to about 10
// take the straight part.
double Linear(double v) {
  v /= 255;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// sRGB (D65) to CIELAB.
Lab ToLab(double r, double g, double b) {
  const double lr = Linear(r), lg = Linear(g), lb = Linear(b);
  const double x = (0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047;
  const double y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
  const double z = (0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883;
  // The straight part replaces the cube root near black, where the root becomes infinitely steep.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The 16 colours in Lab, worked out once.
const std::array<Lab, Palette.size()>& PaletteLab() {
  static const std::array<Lab, Palette.size()> lab = [] {
    std::array<Lab, Palette.size()> all{};
    for (std::size_t i = 0; i < Palette.size(); ++i) all[i] = ToLab(Palette[i].r, Palette[i].g, Palette[i].b);
    return all;
  }();
  return lab;
}

// Chroma below StrongChroma is raised: doubled, up to StrongChroma.
constexpr double StrongChroma = 60;

}  // namespace

uint8_t AreaColour(float r, float g, float b) {
  const int exact = ExactColour({static_cast<uint8_t>(std::clamp(std::lround(r), 0L, 255L)),
                                 static_cast<uint8_t>(std::clamp(std::lround(g), 0L, 255L)),
                                 static_cast<uint8_t>(std::clamp(std::lround(b), 0L, 255L))});
  // An exact palette colour must leave here: raising its chroma could move it away from its own
  // entry.
  if (exact >= 0) return static_cast<uint8_t>(exact);
  Lab c = ToLab(r, g, b);
  const double chroma = std::hypot(c.a, c.b);
  if (chroma > 0) {
    // Chroma 20 becomes 40, 45 becomes 60, and 80 stays 80. Scaling a and b by one factor keeps
    // the hue, and the test above avoids dividing by zero for a pure grey.
    const double raised = std::max(chroma, std::min(2 * chroma, StrongChroma));
    c.a *= raised / chroma;
    c.b *= raised / chroma;
  }
  uint8_t best = 0;
  double bestDistance = 0;
  for (uint8_t i = 0; i < Palette.size(); ++i) {
    const Lab& p = PaletteLab()[i];
    const double distance = std::pow(c.l - p.l, 2) + std::pow(c.a - p.a, 2) + std::pow(c.b - p.b, 2);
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
