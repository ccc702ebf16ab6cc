/*
 * Paints shapes by testing pixel centres, at i + 0.5 and j + 0.5, against each outline. Bands
 * become four-cornered polygons for FillPolygon. The Shown variants work out their geometry in
 * screen measure and convert to picture rows last, through FromShown or PixelHeight.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

#include "screen_shape.h"

namespace picture_kit {

void FillRect(IndexedImage& image, int x, int y, int width, int height, uint8_t colour) {
  for (int j = y; j < y + height; ++j)
    for (int i = x; i < x + width; ++i) image.Set(i, j, colour);
}

// Clamping leaves a distance of zero except in the corner squares, so only those are rounded. With
// radius 6 the corner pixel is 5.5 off both ways, and 60.5 > 36 leaves it unpainted. Twice the
// radius must not exceed either side, since clamp needs its bounds in order.
void FillRoundedRect(IndexedImage& image, int x, int y, int width, int height, int radius, uint8_t colour) {
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      // Distance of the pixel centre from the nearest corner circle's centre, where it matters.
      const double cx = std::clamp(i + 0.5, static_cast<double>(radius), static_cast<double>(width - radius));
      const double cy = std::clamp(j + 0.5, static_cast<double>(radius), static_cast<double>(height - radius));
      const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius) image.Set(x + i, y + j, colour);
    }
}

void FillEllipse(IndexedImage& image, double cx, double cy, double rx, double ry, uint8_t colour) {
  for (int j = static_cast<int>(std::floor(cy - ry)); j <= static_cast<int>(std::ceil(cy + ry)); ++j)
    for (int i = static_cast<int>(std::floor(cx - rx)); i <= static_cast<int>(std::ceil(cx + rx)); ++i) {
      const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1) image.Set(i, j, colour);
    }
}

void FillPolygon(IndexedImage& image, const std::vector<Point>& corners, uint8_t colour) {
  for (int j = 0; j < image.height; ++j) {
    const double y = j + 0.5;
    std::vector<double> crossings;
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const Point& a = corners[k];
      const Point& b = corners[(k + 1) % corners.size()];
      // An edge counts its upper end but not its lower one, so a corner lying exactly on the line
      // is not counted twice where the outline passes through it. Level edges never count, which
      // also keeps the division from being by zero.
      if ((a.y <= y) != (b.y <= y)) crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as entry and exit. The left end is included and the right is not:
    // crossings at 2.5 and 5.5 paint columns 2, 3 and 4.
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
      for (int i = 0; i < image.width; ++i)
        if (i + 0.5 >= crossings[k] && i + 0.5 < crossings[k + 1]) image.Set(i, j, colour);
  }
}

void FillBand(IndexedImage& image, Point a, Point b, double width, uint8_t colour) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (length == 0) return;
  // Half the width, at right angles to the line: from (0, 0) to (10, 0) at width 4 this is (0, 2),
  // giving edges at y = 2 and y = -2.
  const double nx = -(b.y - a.y) / length * width / 2, ny = (b.x - a.x) / length * width / 2;
  FillPolygon(image, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
              colour);
}

Point FromShown(Point shown) { return {shown.x, shown.y / PixelHeight}; }

void FillShownBand(IndexedImage& image, Point a, Point b, double width, uint8_t colour) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (length == 0) return;
  // The offset is taken before squeezing, so that it is at right angles on screen. A level band of
  // width 4 thus fills about 2.9 picture rows.
  const double nx = -(b.y - a.y) / length * width / 2, ny = (b.x - a.x) / length * width / 2;
  FillPolygon(image,
              {FromShown({a.x + nx, a.y + ny}), FromShown({b.x + nx, b.y + ny}), FromShown({b.x - nx, b.y - ny}),
               FromShown({a.x - nx, a.y - ny})},
              colour);
}

void FillShownEllipse(IndexedImage& image, Point centre, double rx, double ry, uint8_t colour) {
  const Point c = FromShown(centre);
  FillEllipse(image, c.x, c.y, rx, ry / PixelHeight, colour);
}

void DrawGlyph(IndexedImage& image, const Coverage& glyph, int x, int y, uint8_t colour) {
  for (int j = 0; j < glyph.height; ++j)
    for (int i = 0; i < glyph.width; ++i)
      if (glyph.At(i, j) >= 128) image.Set(x + i, y + j, colour);
}

void DrawGlyphHalo(IndexedImage& image, const Coverage& glyph, int x, int y, int radius, uint8_t colour) {
  // The extra radius in the limit fills out the diagonals: at radius 1 the limit is 2, so all 9
  // offsets are drawn. The glyph's own place is covered too, so the glyph must be drawn after its
  // halo.
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius + radius) DrawGlyph(image, glyph, x + dx, y + dy, colour);
}

}  // namespace picture_kit
