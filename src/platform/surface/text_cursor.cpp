#include "platform/surface/text_cursor.h"

#include "platform/services/console.h"
#include "platform/surface/screen.h"

namespace platform {
namespace {

constexpr int CellWidth = 8;
constexpr int CellHeight = 14;

}  // namespace

void DrawTextCursor(uint32_t* pixels, PixelFormat format) {
  const int row = ConsoleCursorRow();
  const int column = ConsoleCursorColumn();
  if (row < 0 || row >= ConsoleRows || column < 0 || column >= ConsoleColumns) return;
  const uint32_t color = PixelOf(PaletteRgb[ConsoleAt(row, column).attr & 15], format);
  for (int y = CellHeight - 2; y < CellHeight; ++y)
    for (int x = 0; x < CellWidth; ++x)
      pixels[(row * CellHeight + y) * ScreenWidth + column * CellWidth + x] = color;
}

}  // namespace platform
