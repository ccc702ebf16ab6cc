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

// The colour values of eight pixels from their bytes in planes 3, 2, 1 and 0, byte i of the
// word pixel i.
inline uint64_t CombinePlanes(uint8_t p3, uint8_t p2, uint8_t p1, uint8_t p0) {
  return Spread.spread[p3] << 3 | Spread.spread[p2] << 2 | Spread.spread[p1] << 1 | Spread.spread[p0];
}

// The word of pixel values op(page, block) for eight pixels.
template <int Op>
inline uint64_t Combined(uint64_t page, uint64_t block) {
  if constexpr (Op == XORPut) return page ^ block;
  if constexpr (Op == OrPut) return page | block;
  if constexpr (Op == AndPut) return page & block;
  if constexpr (Op == NotPut) return ~block & 0x0F0F0F0F0F0F0F0Full;
  return block;
}

// Draws the rows of a block, eight pixels at a time, in one way of combining it with the page.
template <int Op>
void PutRows(uint8_t* page, int width, int rows, const uint8_t* block, std::size_t planeBytes) {
  const std::size_t rowBytes = planeBytes * 4;
  const int wholeGroups = width / 8;
  const int rest = width % 8;
  for (int r = 0; r < rows; ++r, block += rowBytes, page += ScreenWidth) {
    const uint8_t* p3 = block;
    const uint8_t* p2 = block + planeBytes;
    const uint8_t* p1 = block + 2 * planeBytes;
    const uint8_t* p0 = block + 3 * planeBytes;
    uint8_t* out = page;
    for (int g = 0; g < wholeGroups; ++g, out += 8) {
      uint64_t current = 0;
      if constexpr (Op != CopyPut && Op != NotPut) std::memcpy(&current, out, 8);
      const uint64_t v = Combined<Op>(current, CombinePlanes(p3[g], p2[g], p1[g], p0[g]));
      std::memcpy(out, &v, 8);
    }
    if (rest != 0) {
      uint8_t current[8] = {};
      std::memcpy(current, out, static_cast<std::size_t>(rest));
      uint64_t now = 0;
      std::memcpy(&now, current, 8);
      const int g = wholeGroups;
      const uint64_t v = Combined<Op>(now, CombinePlanes(p3[g], p2[g], p1[g], p0[g]));
      std::memcpy(out, &v, static_cast<std::size_t>(rest));
    }
  }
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
  if (rows > 0) {  // a block placed below the screen draws nothing
    uint8_t* page = platform::ActiveRow(y) + x;
    const uint8_t* rowsStart = block.data() + 4;
    switch (op) {
      case XORPut: platform::PutRows<XORPut>(page, width, rows, rowsStart, planeBytes); break;
      case OrPut: platform::PutRows<OrPut>(page, width, rows, rowsStart, planeBytes); break;
      case AndPut: platform::PutRows<AndPut>(page, width, rows, rowsStart, planeBytes); break;
      case NotPut: platform::PutRows<NotPut>(page, width, rows, rowsStart, planeBytes); break;
      default: platform::PutRows<CopyPut>(page, width, rows, rowsStart, planeBytes); break;
    }
  }
  platform::ScreenTouched();
}
