// The shape of the program's pixels on screen. The 640 x 350 page fills a 4:3 screen, so each
// pixel shows 1 wide and 480/350 tall: a picture drawn for the screen is squeezed to 350/480
// of its height, and a picture file is stretched back by as much to show it as the screen does.
#pragma once

#include "images.h"

namespace picture_kit {

constexpr double PixelHeight = 480.0 / 350.0;

// The height, in pixel widths, of `rows` rows shown zoom times as wide and tall (rounded).
int ShownRows(int rows, int zoom = 1);

// The row of a `rows`-row picture that shows at row `shownRow` of its ShownRows(rows, zoom).
int RowShownAt(int shownRow, int rows, int zoom = 1);

// A picture as the screen shows it, zoom times: each pixel zoom wide, each row repeated down
// the shown rows it covers.
IndexedImage StretchToShown(const IndexedImage& picture, int zoom = 1);

// Whether a picture of width x height is exactly a width x rows picture as StretchToShown
// makes it at some zoom; its zoom then, else 0.
int ShownZoom(int width, int height, int pictureWidth, int rows);

// The inverse of StretchToShown for true-colour pictures: from a picture that is rows rows
// shown at zoom, the first shown row of each row, so those rows come back pixel for pixel.
ColourImage PickShownRows(const ColourImage& shown, int rows, int zoom);

}  // namespace picture_kit
