// Flat shapes in one of the 16 colours, drawn with hard edges: a pixel is painted when its
// centre lies inside the shape.
#pragma once

#include <cstdint>
#include <vector>

#include "glyphs.h"
#include "images.h"

namespace picture_kit {

struct Point {
  double x;
  double y;
};

void FillRect(IndexedImage& image, int x, int y, int width, int height, uint8_t colour);
void FillRoundedRect(IndexedImage& image, int x, int y, int width, int height, int radius, uint8_t colour);
void FillEllipse(IndexedImage& image, double cx, double cy, double rx, double ry, uint8_t colour);
// Any polygon, by the even-odd rule.
void FillPolygon(IndexedImage& image, const std::vector<Point>& corners, uint8_t colour);
// A band of the given width along the line from a to b, square ends.
void FillBand(IndexedImage& image, Point a, Point b, double width, uint8_t colour);

// Where a point measured as the screen shows it (from the picture's top-left corner, in pixel
// widths both ways) lies in the picture: its y squeezed by 350/480.
Point FromShown(Point shown);
// A band as FillBand draws it, its ends and width measured as the screen shows them, so that
// it shows as wide whichever way it runs.
void FillShownBand(IndexedImage& image, Point a, Point b, double width, uint8_t colour);
// An ellipse with its centre and radii measured as the screen shows them.
void FillShownEllipse(IndexedImage& image, Point centre, double rx, double ry, uint8_t colour);
// The pixels a glyph covers at least half, with the glyph's top-left corner at (x, y).
void DrawGlyph(IndexedImage& image, const Coverage& glyph, int x, int y, uint8_t colour);
// The same grown by radius pixels all round: an outline when the glyph is drawn over it.
void DrawGlyphHalo(IndexedImage& image, const Coverage& glyph, int x, int y, int radius, uint8_t colour);

}  // namespace picture_kit
