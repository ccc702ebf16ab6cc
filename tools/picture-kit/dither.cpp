#include "dither.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "palette.h"

namespace picture_kit {

namespace {

using Colour3 = std::array<float, 3>;

int Alpha(uint32_t pixel) { return static_cast<int>(pixel >> 24); }

// The layer pixel over the colour under it (premultiplied source over).
Colour3 Blend(uint32_t pixel, Rgb under) {
  const float keep = static_cast<float>(255 - Alpha(pixel)) / 255;
  return {static_cast<float>((pixel >> 16) & 0xFF) + under.r * keep,
          static_cast<float>((pixel >> 8) & 0xFF) + under.g * keep,
          static_cast<float>(pixel & 0xFF) + under.b * keep};
}

// A pixel is flat when at least FlatShare of the drawn pixels within FlatReach of it each way
// lie within FlatStep of its colour in each of red, green and blue, and those do not drift
// one way across it (shading): the means of them on either side, across and down, lie within
// FlatDrift of each other. A pixel one in from an area's edge still has most of its
// neighbourhood inside the area.
constexpr float FlatStep = 6;
constexpr int FlatReach = 2;
constexpr float FlatShare = 0.6f;
constexpr float FlatDrift = 1.5f;

Colour3 Unpremultiplied(uint32_t pixel) {
  const float scale = 255.0f / static_cast<float>(Alpha(pixel));
  return {std::min(static_cast<float>((pixel >> 16) & 0xFF) * scale, 255.0f),
          std::min(static_cast<float>((pixel >> 8) & 0xFF) * scale, 255.0f),
          std::min(static_cast<float>(pixel & 0xFF) * scale, 255.0f)};
}

// The pixels on one side of a pixel that have its colour.
struct Side {
  Colour3 sum{};
  int count = 0;
  void Add(const Colour3& c) {
    for (int k = 0; k < 3; ++k) sum[k] += c[k];
    ++count;
  }
};

bool Drifts(const Side& a, const Side& b) {
  if (a.count == 0 || b.count == 0) return false;
  for (int c = 0; c < 3; ++c) {
    const float drift = a.sum[c] / static_cast<float>(a.count) - b.sum[c] / static_cast<float>(b.count);
    if (drift > FlatDrift || drift < -FlatDrift) return true;
  }
  return false;
}

bool Similar(const Colour3& a, const Colour3& b) {
  for (int c = 0; c < 3; ++c)
    if (a[c] - b[c] > FlatStep || b[c] - a[c] > FlatStep) return false;
  return true;
}

// Beyond the flat areas of a drawing, a photo's flat pixels take the one of the 16 nearest them,
// when every drawn pixel within PhotoReach of them has that nearest colour too.
constexpr int PhotoReach = 1;
// How much of each pixel's error a photo's shading carries on to its neighbours: less than all,
// so that the grain the mixing makes stays calm, at some cost in the shading's exact lightness.
constexpr float PhotoErrorShare = 0.75f;

void FindPhotoFlats(IndexedImage& canvas, const std::vector<Colour3>& colours, const std::vector<bool>& drawn,
                    std::vector<bool>& flat) {
  const int w = canvas.width, h = canvas.height;
  std::vector<uint8_t> nearest(colours.size(), 0);
  for (std::size_t i = 0; i < colours.size(); ++i)
    if (drawn[i]) nearest[i] = NearestColour(colours[i][0], colours[i][1], colours[i][2]);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = canvas.Index(x, y);
      if (!drawn[i] || flat[i]) continue;
      bool alike = true;
      for (int j = std::max(0, y - PhotoReach); j <= std::min(h - 1, y + PhotoReach) && alike; ++j)
        for (int k = std::max(0, x - PhotoReach); k <= std::min(w - 1, x + PhotoReach); ++k) {
          const std::size_t n = canvas.Index(k, j);
          if (drawn[n] && nearest[n] != nearest[i]) alike = false;
        }
      if (alike) {
        flat[i] = true;
        canvas.pixels[i] = nearest[i];
      }
    }
}

}  // namespace

void DitherOnto(IndexedImage& canvas, const ColourImage& layer, Drawing drawing) {
  if (canvas.width != layer.width || canvas.height != layer.height)
    throw std::invalid_argument("a layer must have its canvas's size");
  const int w = canvas.width, h = canvas.height;

  // The colour each drawn pixel would have, over the canvas under it; on the outline, its own.
  std::vector<Colour3> colours(canvas.pixels.size());
  std::vector<bool> drawn(canvas.pixels.size(), false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t pixel = layer.At(x, y);
      if (Alpha(pixel) < 128) continue;
      const std::size_t i = canvas.Index(x, y);
      colours[i] = Alpha(pixel) == 255 ? Blend(pixel, Palette[canvas.At(x, y)]) : Unpremultiplied(pixel);
      drawn[i] = true;
    }

  // Flat pixels take their area colour, and so do the pixels of the layer's outline (partly
  // transparent ones), in their own colour as if opaque: a hard edge, with no ring of mixed dots.
  std::vector<bool> flat(canvas.pixels.size(), false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = canvas.Index(x, y);
      if (!drawn[i]) continue;
      if (Alpha(layer.At(x, y)) < 255) {
        flat[i] = true;
        continue;
      }
      int around = 0, alike = 0;
      Side sides[4];  // left, right, above, below
      for (int j = std::max(0, y - FlatReach); j <= std::min(h - 1, y + FlatReach); ++j)
        for (int k = std::max(0, x - FlatReach); k <= std::min(w - 1, x + FlatReach); ++k) {
          const std::size_t n = canvas.Index(k, j);
          if (!drawn[n]) continue;
          ++around;
          if (!Similar(colours[i], colours[n])) continue;
          ++alike;
          if (k != x) sides[k < x ? 0 : 1].Add(colours[n]);
          if (j != y) sides[j < y ? 2 : 3].Add(colours[n]);
        }
      flat[i] = static_cast<float>(alike) >= FlatShare * static_cast<float>(around) &&
                !Drifts(sides[0], sides[1]) && !Drifts(sides[2], sides[3]);
    }
  for (std::size_t i = 0; i < colours.size(); ++i)
    if (flat[i]) canvas.pixels[i] = AreaColour(colours[i][0], colours[i][1], colours[i][2]);
  if (drawing == Drawing::Photo) FindPhotoFlats(canvas, colours, drawn, flat);

  // The rest by error diffusion among themselves. Errors for this row and the next, with a
  // spare cell at either end.
  std::vector<Colour3> here(static_cast<std::size_t>(w) + 2, Colour3{}), below(here.size(), Colour3{});
  auto cell = [](std::vector<Colour3>& row, int x) -> Colour3& { return row[static_cast<std::size_t>(x + 1)]; };
  auto mixed = [&](int x, int y) {
    return x >= 0 && x < w && y < h && drawn[canvas.Index(x, y)] && !flat[canvas.Index(x, y)];
  };
  for (int y = 0; y < h; ++y) {
    const bool leftToRight = y % 2 == 0;
    const int step = leftToRight ? 1 : -1;
    for (int i = 0; i < w; ++i) {
      const int x = leftToRight ? i : w - 1 - i;
      if (!mixed(x, y)) continue;
      Colour3 colour = colours[canvas.Index(x, y)];
      for (int c = 0; c < 3; ++c) colour[c] = std::clamp(colour[c] + cell(here, x)[c], 0.0f, 255.0f);
      const uint8_t chosen = NearestColour(colour[0], colour[1], colour[2]);
      canvas.Set(x, y, chosen);
      const Rgb& p = Palette[chosen];
      const float carried = drawing == Drawing::Photo ? PhotoErrorShare : 1.0f;
      const Colour3 error = {(colour[0] - p.r) * carried, (colour[1] - p.g) * carried, (colour[2] - p.b) * carried};
      // Shares that would fall on flat or undrawn pixels are dropped, not piled on the rest.
      for (int c = 0; c < 3; ++c) {
        if (mixed(x + step, y)) cell(here, x + step)[c] += error[c] * 7 / 16;
        if (mixed(x - step, y + 1)) cell(below, x - step)[c] += error[c] * 3 / 16;
        if (mixed(x, y + 1)) cell(below, x)[c] += error[c] * 5 / 16;
        if (mixed(x + step, y + 1)) cell(below, x + step)[c] += error[c] * 1 / 16;
      }
    }
    here.swap(below);
    std::fill(below.begin(), below.end(), Colour3{});
  }
}

}  // namespace picture_kit
