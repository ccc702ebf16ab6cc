/*
 * Scales and crops true-colour pictures. DrawScaled lends pixman the canvas's own pixels and a
 * copy of the picture's, sets a transform and a filter chosen by the scale, and lets one composite
 * call do the drawing. TrimTransparent finds the bounds of the visible pixels and copies that part
 * out.
 */
#include "scale.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace picture_kit {

namespace {

// The stride is in bytes, 4 to a pixel. The image borrows pixels, so the buffer must outlive it.
pixman_image_t* Wrap(int width, int height, uint32_t* pixels) {
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, width * 4);
  if (image == nullptr) throw std::runtime_error("pixman could not take a picture");
  return image;
}

}  // namespace

void DrawScaled(ColourImage& canvas, const ColourImage& picture, Box where) {
  if (where.width <= 0 || where.height <= 0 || picture.width <= 0 || picture.height <= 0) return;
  std::vector<uint32_t> sourcePixels = picture.pixels;  // pixman wants writable memory
  pixman_image_t* source = Wrap(picture.width, picture.height, sourcePixels.data());
  pixman_image_t* target = Wrap(canvas.width, canvas.height, canvas.pixels.data());

  // The transform maps canvas pixels to picture pixels.
  const double sx = static_cast<double>(picture.width) / where.width;
  const double sy = static_cast<double>(picture.height) / where.height;
  // Scaling goes from canvas to picture, so shrinking gives factors above 1: a picture 100 wide
  // drawn 50 wide has sx = 2.
  pixman_f_transform scaleBack;
  pixman_f_transform_init_scale(&scaleBack, sx, sy);
  pixman_transform transform;
  pixman_transform_from_pixman_f_transform(&transform, &scaleBack);
  pixman_image_set_transform(source, &transform);
  // Samples past the picture's edge repeat its edge pixels; otherwise the filter would blend in
  // transparency and fade the borders.
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);

  pixman_fixed_t* params = nullptr;
  if (sx > 1 || sy > 1) {
    int count = 0;
    // Each axis is held to at least 1, so one that grows while the other shrinks keeps a filter a
    // full pixel wide.
    params = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)),
        PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
    if (params == nullptr) throw std::runtime_error("pixman could not make a scaling filter");
    pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  } else if (sx == 1 && sy == 1) {
    pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  } else {
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  }

  pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, where.x, where.y,
                           where.width, where.height);
  pixman_image_unref(source);
  pixman_image_unref(target);
  // pixman keeps its own copy of the filter values. For the other two filters params is still
  // null, which free accepts.
  free(params);
}

}  // namespace picture_kit

namespace picture_kit {

ColourImage TrimTransparent(const ColourImage& picture) {
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.At(x, y) >> 24 != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // No visible pixel was found, so the bounds are still inside out and the picture goes back
  // whole. Otherwise both ends count: columns 3 to 7 make a part 5 wide.
  if (right < 0) return picture;
  ColourImage part(right - left + 1, bottom - top + 1);
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x)
      part.pixels[static_cast<std::size_t>(y * part.width + x)] = picture.At(left + x, top + y);
  return part;
}

}  // namespace picture_kit
