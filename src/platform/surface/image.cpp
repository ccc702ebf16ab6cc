// Image blocks: their size and drawing them.
#include <cstdlib>

#include "platform/surface/graph.h"
#include "platform/surface/surface_state.h"

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  unsigned long size = (static_cast<unsigned long>(std::abs(x2 - x1)) / 8 + 1) * 4 *
                           (static_cast<unsigned long>(std::abs(y2 - y1)) + 1) +
                       6;
  return size > 65535 ? 0 : static_cast<unsigned>(size);
}

void PutImage(int x, int y, std::span<const uint8_t> block, int op) {
  platform::Surface& s = platform::TheSurface();
  if (!s.graphicsOn || block.size() < 4) return;
  const int width = (block[0] | block[1] << 8) + 1;
  const int height = (block[2] | block[3] << 8) + 1;
  if (x < 0 || y < 0 || x + width - 1 > GetMaxX()) return;
  const std::size_t planeBytes = static_cast<std::size_t>((width - 1) / 8 + 1);
  const std::size_t rowBytes = planeBytes * 4;
  // Only whole rows that lie inside the block are drawn, whatever the header claims.
  const std::size_t rowsPresent = (block.size() - 4) / rowBytes;
  int rows = height;
  if (static_cast<std::size_t>(rows) > rowsPresent) rows = static_cast<int>(rowsPresent);
  if (y + rows - 1 > GetMaxY()) rows = GetMaxY() - y + 1;
  uint8_t* page = s.pages[s.state.activePage].data();
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row = &block[4 + r * rowBytes];
    uint8_t* out = &page[(y + r) * platform::ScreenWidth + x];
    for (int c = 0; c < width; ++c) {
      const std::size_t byte = static_cast<std::size_t>(c / 8);
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (c & 7));
      // Planes 3, 2, 1, 0 in that order, worth 8, 4, 2 and 1.
      uint8_t value = 0;
      for (int plane = 0; plane < 4; ++plane)
        if (row[plane * planeBytes + byte] & bit) value = static_cast<uint8_t>(value | (8 >> plane));
      switch (op) {
        case 1: out[c] ^= value; break;
        case 2: out[c] |= value; break;
        case 3: out[c] &= value; break;
        case 4: out[c] = static_cast<uint8_t>(~value & 15); break;
        default: out[c] = value; break;
      }
    }
  }
  platform::ScreenTouched();
}
