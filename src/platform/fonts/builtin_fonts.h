// The built-in fonts, generated at build time from Debian's font data: the 8 x 8 and 8 x 14
// bitmap fonts of the PC (code page 437 order) and two stroked fonts from the Hershey data.
#pragma once

#include <cstdint>

namespace platform::fonts {

// One row a byte, bit 7 the leftmost pixel.
extern const uint8_t Bitmap8x8[256][8];
extern const uint8_t Bitmap8x14[256][14];

struct StrokePoint {
  int8_t x;
  int8_t y;
};
constexpr int8_t PenUp = -128;  // a point with this x lifts the pen

struct StrokeGlyph {
  int8_t left;   // the glyph's left and right edges: the advance is right - left
  int8_t right;
  uint16_t first;  // its points in the font's point table
  uint16_t count;
};

struct StrokeFont {
  const StrokeGlyph* glyphs;  // characters 32 to 126
  const StrokePoint* points;
  int8_t top;       // the top of a character cell, in font units (y grows downward)
  int8_t baseline;  // the base line of capitals
};

extern const StrokeFont TriplexStrokes;
extern const StrokeFont SansSerifStrokes;

}  // namespace platform::fonts
