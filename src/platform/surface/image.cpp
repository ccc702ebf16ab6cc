// Image blocks: their size and drawing them.
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/surface/graph.h"
#include "platform/surface/surface_state.h"

namespace platform {
namespace {

// For each byte of a plane, its eight bits as eight bytes of 0 or 1, leftmost first.
struct SpreadTable {
  uint64_t spread[256];
  constexpr SpreadTable() : spread() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) spread[b] |= uint64_t{1} << (8 * i);
  }
};
constexpr SpreadTable Spread;
static_assert(std::endian::native == std::endian::little, "pixels are taken from a word's bytes in order");

// The colour values of eight pixels from their bytes in planes 3, 2, 1 and 0.
void CombinePlanes(uint8_t p3, uint8_t p2, uint8_t p1, uint8_t p0, uint8_t out[8]) {
  uint64_t v = Spread.spread[p3] << 3 | Spread.spread[p2] << 2 | Spread.spread[p1] << 1 | Spread.spread[p0];
  std::memcpy(out, &v, 8);  // byte i of v is pixel i
}

}  // namespace
}  // namespace platform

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
    for (int c0 = 0; c0 < width; c0 += 8) {
      // Eight pixels at once: the four plane bytes (worth 8, 4, 2 and 1) spread out bit by bit.
      const std::size_t byte = static_cast<std::size_t>(c0 / 8);
      uint8_t values[8];
      platform::CombinePlanes(row[byte], row[planeBytes + byte], row[2 * planeBytes + byte],
                              row[3 * planeBytes + byte], values);
      const int count = width - c0 < 8 ? width - c0 : 8;
      uint8_t* dest = out + c0;
      switch (op) {
        case 1: for (int i = 0; i < count; ++i) dest[i] ^= values[i]; break;
        case 2: for (int i = 0; i < count; ++i) dest[i] |= values[i]; break;
        case 3: for (int i = 0; i < count; ++i) dest[i] &= values[i]; break;
        case 4: for (int i = 0; i < count; ++i) dest[i] = static_cast<uint8_t>(~values[i] & 15); break;
        default: std::memcpy(dest, values, static_cast<std::size_t>(count)); break;
      }
    }
  }
  platform::ScreenTouched();
}
