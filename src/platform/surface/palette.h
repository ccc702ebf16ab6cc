// The 16 colours of the screen, by colour number, as RGB: the one table the program shows its
// pages through and the picture tools draw and read pictures with.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline constexpr std::array<Rgb, 16> PaletteRgb = {{
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
}};

}  // namespace platform
