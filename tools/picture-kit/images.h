// The two kinds of picture the tools work on.
#pragma once

#include <cstdint>
#include <vector>

namespace picture_kit {

// A picture in the 16 screen colours: one colour number (0-15) a pixel, rows top to bottom.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  IndexedImage() = default;
  IndexedImage(int w, int h, uint8_t colour = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t At(int x, int y) const { return pixels[Index(x, y)]; }
  void Set(int x, int y, uint8_t colour) {
    if (Inside(x, y)) pixels[Index(x, y)] = colour;
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

// A picture in true colour with transparency, as pixman keeps it: one premultiplied
// 0xAARRGGBB word a pixel, rows top to bottom.
struct ColourImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  ColourImage() = default;
  ColourImage(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}
  uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

}  // namespace picture_kit
