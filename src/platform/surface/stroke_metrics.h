// How big the stroked fonts are drawn.
#pragma once

#include <string_view>

#include "platform/fonts/builtin_fonts.h"

namespace platform {

// Pixels per font unit at the design size (size 4). The Hershey letters are about 21 units
// tall, so capitals come out about 17 pixels tall at size 4 and twice that at size 7.
constexpr double StrokeDesignScale = 5.0 / 6.0;

// Sizes 1 to 10 scale the design size by these factors; 0 draws the design size.
constexpr double StrokeSizeFactor(int size) {
  constexpr double factors[11] = {1.0,       3.0 / 5.0, 2.0 / 3.0, 3.0 / 4.0, 1.0, 4.0 / 3.0,
                                  5.0 / 3.0, 2.0,       5.0 / 2.0, 3.0,       4.0};
  if (size < 0) size = 0;
  if (size > 10) size = 10;
  return factors[size];
}

constexpr double StrokeScale(int size) { return StrokeDesignScale * StrokeSizeFactor(size); }

// The width of a text in pixels at a size.
inline double StrokeTextWidth(const fonts::StrokeFont& font, std::string_view text, int size) {
  double units = 0;
  for (unsigned char ch : text) {
    if (ch < 32 || ch > 126) ch = ' ';
    units += font.glyphs[ch - 32].right - font.glyphs[ch - 32].left;
  }
  return units * StrokeScale(size);
}

}  // namespace platform
