#include "dither.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "palette.h"

namespace picture_kit {

namespace {

using Error = std::array<float, 3>;

int Alpha(uint32_t pixel) { return static_cast<int>(pixel >> 24); }

// The layer pixel over the colour under it (premultiplied source over).
Error Blend(uint32_t pixel, Rgb under) {
  const float keep = static_cast<float>(255 - Alpha(pixel)) / 255;
  return {static_cast<float>((pixel >> 16) & 0xFF) + under.r * keep,
          static_cast<float>((pixel >> 8) & 0xFF) + under.g * keep,
          static_cast<float>(pixel & 0xFF) + under.b * keep};
}

}  // namespace

void DitherOnto(IndexedImage& canvas, const ColourImage& layer) {
  if (canvas.width != layer.width || canvas.height != layer.height)
    throw std::invalid_argument("a layer must have its canvas's size");
  const int w = canvas.width;
  // Errors for this row and the next, with a spare cell at either end.
  std::vector<Error> here(static_cast<std::size_t>(w) + 2, Error{}), below(here.size(), Error{});
  auto cell = [](std::vector<Error>& row, int x) -> Error& { return row[static_cast<std::size_t>(x + 1)]; };

  for (int y = 0; y < canvas.height; ++y) {
    const bool leftToRight = y % 2 == 0;
    const int step = leftToRight ? 1 : -1;
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      const uint32_t pixel = layer.At(x, y);
      if (Alpha(pixel) < 128) continue;
      Error colour = Blend(pixel, Palette[canvas.At(x, y)]);
      for (int c = 0; c < 3; ++c) colour[c] = std::clamp(colour[c] + cell(here, x)[c], 0.0f, 255.0f);
      const uint8_t chosen = NearestColour(colour[0], colour[1], colour[2]);
      canvas.Set(x, y, chosen);
      const Rgb& p = Palette[chosen];
      const Error error = {colour[0] - p.r, colour[1] - p.g, colour[2] - p.b};
      for (int c = 0; c < 3; ++c) {
        cell(here, x + step)[c] += error[c] * 7 / 16;
        cell(below, x - step)[c] += error[c] * 3 / 16;
        cell(below, x)[c] += error[c] * 5 / 16;
        cell(below, x + step)[c] += error[c] * 1 / 16;
      }
    }
    here.swap(below);
    std::fill(below.begin(), below.end(), Error{});
  }
}

}  // namespace picture_kit
