// Reading PNG shots back, pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb8 {
  uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb8> pixels;
  Rgb8 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an RGB or RGBA PNG; throws std::runtime_error when it cannot.
PngImage ReadPng(const std::string& path);

// The 16 colours of the screen, by number.
Rgb8 ScreenColor(int index);
// The colour number of an RGB value, or -1 when it is none of the 16.
int ColorIndex(Rgb8 rgb);
