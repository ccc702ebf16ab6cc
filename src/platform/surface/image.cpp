// Image blocks: their size and drawing them.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/surface/graph.h"
#include "platform/surface/surface_state.h"

namespace platform {
namespace {

// For each plane and each byte of it, the byte's eight bits as the plane's bit (8 for plane 3,
// 1 for plane 0) in eight bytes, leftmost first.
struct SpreadTable {
  uint64_t spread[4][256];
  constexpr SpreadTable() : spread() {
    for (int plane = 0; plane < 4; ++plane)
      for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
          if (b & (0x80 >> i)) spread[plane][b] |= uint64_t{1} << (8 * i + plane);
  }
};
constexpr SpreadTable Spread;
static_assert(std::endian::native == std::endian::little, "pixels are taken from a word's bytes in order");

// The colour values of eight pixels from their bytes in planes 3, 2, 1 and 0, byte i of the
// word pixel i.
inline uint64_t CombinePlanes(uint8_t p3, uint8_t p2, uint8_t p1, uint8_t p0) {
  return Spread.spread[3][p3] | Spread.spread[2][p2] | Spread.spread[1][p1] | Spread.spread[0][p0];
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

// The colour values of a block's rows, eight pixels at a time, rowStride bytes apart in values.
void TakeApart(uint8_t* values, std::size_t rowStride, int width, int rows, const uint8_t* block,
               std::size_t planeBytes) {
  const std::size_t rowBytes = planeBytes * 4;
  const int wholeGroups = width / 8;
  const int rest = width % 8;
  for (int r = 0; r < rows; ++r, block += rowBytes, values += rowStride) {
    const uint8_t* p3 = block;
    const uint8_t* p2 = block + planeBytes;
    const uint8_t* p1 = block + 2 * planeBytes;
    const uint8_t* p0 = block + 3 * planeBytes;
    uint8_t* out = values;
    for (int g = 0; g < wholeGroups; ++g, out += 8) {
      const uint64_t v = CombinePlanes(p3[g], p2[g], p1[g], p0[g]);
      std::memcpy(out, &v, 8);
    }
    if (rest != 0) {
      const int g = wholeGroups;
      const uint64_t v = CombinePlanes(p3[g], p2[g], p1[g], p0[g]);
      std::memcpy(out, &v, static_cast<std::size_t>(rest));
    }
  }
}

// A block's rows of colour values two a byte, as the page keeps them: paired from the first
// value (for a block put at an even x, each row (width + 1) / 2 bytes) and from the second (for
// an odd x, width / 2 bytes; a last value alone is paired with 0).
struct PackedRows {
  const uint8_t* fromFirst;
  const uint8_t* fromSecond;
  std::size_t firstBytes, secondBytes;

  // Value i of a row.
  static int ValueOf(const uint8_t* row, int i) { return (row[i / 2] >> (4 * (i & 1))) & 15; }
};

// Rows of a block's colour values drawn over the page from (x, y) in one way of combining them
// with it.
template <int Op>
void PutValues(Page& page, int x, int y, int width, int rows, const PackedRows& values) {
  const uint8_t* first = values.fromFirst;
  const uint8_t* second = values.fromSecond;
  for (int r = 0; r < rows; ++r, first += values.firstBytes, second += values.secondBytes) {
    const int row = y + r;
    uint8_t* pairs = &page[static_cast<std::size_t>(row * PageRowBytes + (x + 1) / 2)];
    if constexpr (Op == CopyPut) {
      // Whole bytes where both pixels of a byte are the block's, the pixel at either end that
      // shares its byte with one outside on its own.
      if ((x & 1) == 0) {
        if (width >= 2) std::memcpy(pairs, first, static_cast<std::size_t>(width / 2));
        if ((width & 1) != 0) SetColorAt(page, x + width - 1, row, PackedRows::ValueOf(first, width - 1));
      } else {
        SetColorAt(page, x, row, PackedRows::ValueOf(first, 0));
        if (width >= 3) std::memcpy(pairs, second, static_cast<std::size_t>((width - 1) / 2));  // none held below
        if ((width & 1) == 0) SetColorAt(page, x + width - 1, row, PackedRows::ValueOf(first, width - 1));
      }
    } else {
      for (int i = 0; i < width; ++i)
        SetColorAt(page, x + i, row,
                   static_cast<int>(Combined<Op>(ColorAt(page, x + i, row), PackedRows::ValueOf(first, i)) & 0x0F));
    }
  }
}

// Blocks drawn before, with their colour values. The boards draw the same pictures each time
// they are built, and taking a block apart plane by plane is most of what drawing it costs: a
// block met again, byte for byte, is drawn from the values kept for it.
class KnownBlocks {
 public:
  // The colour values of block's first rows rows (width values each).
  PackedRows ValuesOf(std::span<const uint8_t> block, int width, int rows, std::size_t planeBytes) {
    const uint64_t sample = Sample(block);
    const std::size_t firstBytes = static_cast<std::size_t>(width + 1) / 2, secondBytes = static_cast<std::size_t>(width) / 2;
    for (const Known& known : blocks_)
      if (known.sample == sample && known.bytes.size() == block.size() &&
          std::memcmp(known.bytes.data(), block.data(), block.size()) == 0)
        return {known.fromFirst.data(), known.fromSecond.data(), firstBytes, secondBytes};
    if (blocks_.size() == MostBlocks) blocks_.erase(blocks_.begin());
    Known& known = blocks_.emplace_back();
    known.sample = sample;
    known.bytes.assign(block.begin(), block.end());
    std::vector<uint8_t> values(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(rows));  // a 0 after each row
    TakeApart(values.data(), static_cast<std::size_t>(width + 1), width, rows, block.data() + 4, planeBytes);
    known.fromFirst.resize(firstBytes * static_cast<std::size_t>(rows));
    known.fromSecond.resize(secondBytes * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      const uint8_t* v = &values[static_cast<std::size_t>(r) * static_cast<std::size_t>(width + 1)];
      for (std::size_t j = 0; j < firstBytes; ++j)
        known.fromFirst[static_cast<std::size_t>(r) * firstBytes + j] = static_cast<uint8_t>(v[2 * j] | v[2 * j + 1] << 4);
      for (std::size_t j = 0; j < secondBytes; ++j)
        known.fromSecond[static_cast<std::size_t>(r) * secondBytes + j] = static_cast<uint8_t>(v[2 * j + 1] | v[2 * j + 2] << 4);
    }
    return {known.fromFirst.data(), known.fromSecond.data(), firstBytes, secondBytes};
  }

 private:
  static constexpr std::size_t MostBlocks = 64;

  struct Known {
    uint64_t sample;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> fromFirst, fromSecond;  // its values as PackedRows takes them
  };

  // A quick tell of a block from a few of its words, to pass over most others unread.
  static uint64_t Sample(std::span<const uint8_t> block) {
    uint64_t sample = block.size();
    const std::size_t last = block.size() - 4;
    for (std::size_t i = 0; i < 8; ++i) {
      uint32_t word;
      std::memcpy(&word, block.data() + last * i / 7, 4);
      sample = (sample ^ word) * 0x100000001B3ull;
    }
    return sample;
  }

  std::vector<Known> blocks_;
};

KnownBlocks& TheKnownBlocks() {
  static KnownBlocks blocks;
  return blocks;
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
    // The values of every row the block holds, whatever part of them this place shows.
    const int rowsHeld = static_cast<int>(std::min<std::size_t>(rowsPresent, static_cast<std::size_t>(height)));
    const platform::PackedRows values = platform::TheKnownBlocks().ValuesOf(block, width, rowsHeld, planeBytes);
    platform::Page& page = platform::TheActivePage();
    switch (op) {
      case XORPut: platform::PutValues<XORPut>(page, x, y, width, rows, values); break;
      case OrPut: platform::PutValues<OrPut>(page, x, y, width, rows, values); break;
      case AndPut: platform::PutValues<AndPut>(page, x, y, width, rows, values); break;
      case NotPut: platform::PutValues<NotPut>(page, x, y, width, rows, values); break;
      default: platform::PutValues<CopyPut>(page, x, y, width, rows, values); break;
    }
  }
  platform::ScreenTouched();
}
