// The 16 colours of the screen, by number, as RGB.
#pragma once

#include <array>
#include <cstdint>

namespace picture_kit {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline constexpr std::array<Rgb, 16> Palette = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

// Colour names, for the cards' designs.
enum Colour : uint8_t {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray,
  DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

// The colour number that looks closest to an RGB value (components may lie outside 0-255
// while an error is carried along).
uint8_t NearestColour(float r, float g, float b);

// The colour number of an RGB value that is exactly one of the 16, or -1.
int ExactColour(Rgb rgb);

}  // namespace picture_kit
