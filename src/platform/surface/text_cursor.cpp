#include "platform/surface/text_cursor.h"

#include "platform/services/console.h"
#include "platform/surface/screen.h"

namespace platform {
namespace {

constexpr int CellWidth = 8;
constexpr int CellHeight = 14;

// The two bottom lines of the cursor's cell, those of them in rows [top, bottom) of the screen,
// into pixels (which holds those rows), each pixel as colorOf gives the cell's text colour.
template <typename Pixel, typename ColorOf>
void Draw(Pixel* pixels, ColorOf colorOf, int top, int bottom) {
  const int row = ConsoleCursorRow();
  const int column = ConsoleCursorColumn();
  if (row < 0 || row >= ConsoleRows || column < 0 || column >= ConsoleColumns) return;
  const Pixel color = colorOf(ConsoleAt(row, column).attr & 15);
  for (int y = row * CellHeight + CellHeight - 2; y < (row + 1) * CellHeight; ++y) {
    if (y < top || y >= bottom) continue;
    for (int x = 0; x < CellWidth; ++x) pixels[(y - top) * ScreenWidth + column * CellWidth + x] = color;
  }
}

}  // namespace

void DrawTextCursor(uint32_t* pixels, PixelFormat format) {
  Draw(pixels, [format](int color) { return PixelOf(PaletteRgb[static_cast<std::size_t>(color)], format); }, 0,
       ScreenHeight);
}

void DrawTextCursor(uint8_t* colors, int top, int bottom) {
  Draw(colors, [](int color) { return static_cast<uint8_t>(color); }, top, bottom);
}

}  // namespace platform
