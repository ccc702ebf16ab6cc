// The 16 colours of the screen, by number and by name, and finding the nearest of them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/surface/palette.h"

namespace picture_kit {

using Rgb = platform::Rgb;
inline constexpr const std::array<Rgb, 16>& Palette = platform::PaletteRgb;

// Colour names, for the cards' designs.
enum Colour : uint8_t {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray,
  DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

// The colour number that looks closest to an RGB value (components may lie outside 0-255
// while an error is carried along).
uint8_t NearestColour(float r, float g, float b);

// The colour number to show a whole area of one RGB colour in. The 16 have no pale tints, so a
// pale or muted colour is taken at the strength of the 16 (its chroma raised, hue and lightness
// kept) and matched in CIELAB: a pale pink area shows light red, not white; a grey one grey.
uint8_t AreaColour(float r, float g, float b);

// The colour number of an RGB value that is exactly one of the 16, or -1.
int ExactColour(Rgb rgb);

}  // namespace picture_kit
