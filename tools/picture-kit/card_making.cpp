/*
 * Plans where a picture goes on a card and makes the card from it. PlanCard works from sizes alone
 * and separates pictures that already are a whole card from those to be fitted. The caller then
 * draws the picture at plan.where on a layer, after picking its rows when shownZoom is over 0, and
 * hands plan and layer to MakeCard. Smoothing comes before dithering, because it needs the true
 * colours.
 */
#include "card_making.h"

#include <cstdlib>

#include "dither.h"
#include "screen_shape.h"
#include "shapes.h"

namespace picture_kit {

namespace {

// The neighbourhood SmoothPhoto averages over, each way, and how far each of red, green and blue
// of a neighbour may lie from the pixel's own to count.
constexpr int SmoothReach = 2;
constexpr int SmoothStep = 24;

bool Opaque(uint32_t pixel) { return pixel >> 24 == 255; }

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Each channel is judged by itself: 100 and 124 are near, 100 and 125 are not. Alpha is not
// compared, so callers check Opaque first.
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > SmoothStep) return false;
  return true;
}

}  // namespace

CardPlan PlanCard(PictureSlot slot, const CardFace* face, int pictureWidth, int pictureHeight, bool raw) {
  CardPlan plan;
  plan.width = slot.width;
  plan.height = slot.height;
  const Box whole{0, 0, slot.width, slot.height};
  // Rounded down, so the products below must match exactly: for a 96 x 49 slot, 192 x 98 is 2
  // times, but 200 x 98 is not.
  const int times = pictureWidth / slot.width;
  if (!raw && (plan.shownZoom = ShownZoom(pictureWidth, pictureHeight, slot.width, slot.height)) > 0) {
    plan.where = whole;
  } else if (raw && times > 0 && pictureWidth == times * slot.width && pictureHeight == times * slot.height) {
    plan.where = whole;
  } else {
    // Only a fitted picture gets the face; one that is already a whole card brings its own letter
    // or digit.
    plan.face = face;
    // Height is turned into card rows before fitting, so a 480 x 480 picture is fitted as 480 x
    // 350.
    plan.where = FitInto(pictureWidth, raw ? pictureHeight : pictureHeight / PixelHeight,
                         face != nullptr ? face->pictureBox : whole);
    plan.photo = true;
  }
  return plan;
}

IndexedImage MakeCard(const CardPlan& plan, ColourImage layer, std::optional<uint8_t> background) {
  IndexedImage card = plan.face != nullptr ? FacePicture(*plan.face)
                                           : IndexedImage(plan.width, plan.height, background.value_or(0));
  if (plan.face != nullptr && background) {
    const Box& box = plan.face->pictureBox;
    FillRect(card, box.x, box.y, box.width, box.height, *background);
  }
  if (plan.photo) SmoothPhoto(layer, plan.where);
  DitherOnto(card, layer, plan.photo ? Drawing::Photo : Drawing::Artwork);
  return card;
}

void SmoothPhoto(ColourImage& layer, Box box) {
  // The means are taken from this untouched copy; read from layer, pixels already smoothed would
  // spread their colour onwards.
  const ColourImage before = layer;
  const auto inside = [&](int x, int y) {
    return x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height && x >= 0 && y >= 0 &&
           x < layer.width && y < layer.height;
  };
  for (int y = box.y; y < box.y + box.height; ++y)
    for (int x = box.x; x < box.x + box.width; ++x) {
      // Partly transparent pixels are left as they are, so DitherOnto still recognises the
      // outline.
      if (!inside(x, y) || !Opaque(before.At(x, y))) continue;
      const uint32_t own = before.At(x, y);
      int sum[3] = {}, count = 0;
      for (int j = y - SmoothReach; j <= y + SmoothReach; ++j)
        for (int i = x - SmoothReach; i <= x + SmoothReach; ++i) {
          if (!inside(i, j)) continue;
          const uint32_t other = before.At(i, j);
          if (!Opaque(other) || !Near(own, other)) continue;
          sum[0] += Channel(other, 16), sum[1] += Channel(other, 8), sum[2] += Channel(other, 0);
          ++count;
        }
      // The pixel counts itself, so count is at least 1. Adding half of it rounds to nearest: a
      // sum of 500 over 3 gives 167, not 166.
      const auto mean = [&](int k) { return static_cast<uint32_t>((sum[k] + count / 2) / count); };
      layer.pixels[layer.width * static_cast<std::size_t>(y) + static_cast<std::size_t>(x)] =
          0xFF000000u | mean(0) << 16 | mean(1) << 8 | mean(2);
    }
}

}  // namespace picture_kit
