// The rows of the box as a window draws them itself, in pixels 0xRRGGBB: a row of the screen
// (colour numbers two a byte, as ShownRow and the pages keep them) scaled across the box by
// the sharp step's samples, and two such rows blended or copied into the window's memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/surface/screen.h"
#include "platform/surface/shown_picture.h"

namespace platform {

// a and b blended, taking share 256ths of b, channel by channel (pixels 0xRRGGBB).
inline uint32_t Blend(uint32_t a, uint32_t b, int share) {
  const uint32_t s = static_cast<uint32_t>(share), r = 256 - s;
  const uint32_t redBlue = (((a & 0xFF00FF) * r + (b & 0xFF00FF) * s) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * r + (b & 0x00FF00) * s) >> 8) & 0x00FF00;
  return redBlue | green;
}

// A packed row scaled across the box. Each column of the box blends two neighbouring pixels
// of the row, which lie in one byte of either the row or the row shifted by one pixel; so a
// column is a byte looked up in the table of its share, all 256 pairs of colours blended at
// that share. Columns whose share has no table (beyond MostTables) are blended as they go.
class AcrossTheBox {
 public:
  // For the box's columns as the sharp step samples them (of a row ScreenWidth long).
  void SampleAs(const std::vector<SharpSample>& across);
  std::size_t Width() const { return columns_.size(); }
  // Row (PackedRowBytes) scaled into out (Width() pixels).
  void Scale(const uint8_t* row, uint32_t* out) const;

  // The most tables kept (a kilobyte each): the common sizes need two or three.
  static constexpr std::size_t MostTables = 32;

 private:
  static constexpr uint8_t Blended = 255;  // no table: blended as it goes
  struct Column {
    uint16_t at;    // the byte of the row (below PackedRowBytes) or of the shifted row
    uint8_t table;  // of tables_, or Blended
    uint8_t share;  // 256ths of the byte's right pixel
  };
  std::vector<Column> columns_;
  std::vector<std::array<uint32_t, 256>> tables_;
};

// Rows a and b blended into out, taking share 256ths of b, as Blend does pixel by pixel.
void BlendRows(const uint32_t* a, const uint32_t* b, int share, uint32_t* out, std::size_t width);
// A row copied into out.
void CopyRow(const uint32_t* in, uint32_t* out, std::size_t width);
// BlendRows and CopyRow write a window's memory past the cache, the whole rows of a frame being
// written for another to read: what they wrote is seen by others only after this.
void FinishRows();

}  // namespace platform
