/*
 * Converts between picture rows and the taller rows the screen shows. ShownRows and RowShownAt
 * hold the rounding, and the stretching, zoom test and row picking all rest on them, so a change
 * to either must keep these in step.
 */
#include "screen_shape.h"

#include <cmath>
#include <stdexcept>

namespace picture_kit {

int ShownRows(int rows, int zoom) { return static_cast<int>(std::lround(rows * zoom * PixelHeight)); }

// Rounds down, so the last shown row stays inside the picture: 49 rows show as 67, and shown row
// 66 gives 66 * 49 / 67 = 48.
int RowShownAt(int shownRow, int rows, int zoom) {
  return static_cast<int>(static_cast<long long>(shownRow) * rows / ShownRows(rows, zoom));
}

IndexedImage StretchToShown(const IndexedImage& picture, int zoom) {
  IndexedImage shown(picture.width * zoom, ShownRows(picture.height, zoom));
  for (int y = 0; y < shown.height; ++y) {
    const int row = RowShownAt(y, picture.height, zoom);
    for (int x = 0; x < shown.width; ++x) shown.Set(x, y, picture.At(x / zoom, row));
  }
  return shown;
}

int ShownZoom(int width, int height, int pictureWidth, int rows) {
  if (pictureWidth <= 0 || rows <= 0 || width % pictureWidth != 0) return 0;
  const int zoom = width / pictureWidth;
  return zoom >= 1 && height == ShownRows(rows, zoom) ? zoom : 0;
}

ColourImage PickShownRows(const ColourImage& shown, int rows, int zoom) {
  const int shownRows = ShownRows(rows, zoom);
  if (shown.height != shownRows) throw std::invalid_argument("a picture must be shown at its zoom to pick its rows");
  ColourImage picked(shown.width, rows);
  // Division rounded up finds where a row starts: for row 1 of 49 shown as 67, (67 + 48) / 49 = 2.
  for (int row = 0; row < rows; ++row) {
    // The first shown row of this row: the smallest y with RowShownAt(y) == row.
    const int y = static_cast<int>((static_cast<long long>(row) * shownRows + rows - 1) / rows);
    for (int x = 0; x < shown.width; ++x)
      picked.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(shown.width) + static_cast<std::size_t>(x)] =
          shown.At(x, y);
  }
  return picked;
}

}  // namespace picture_kit
