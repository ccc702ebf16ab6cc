// What a backend reads to show the screen: the visual page through the palette, or the text
// console, both as 640 x 350 RGB pixels.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/surface/palette.h"

namespace platform {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;
// A row of the screen as colour numbers two a byte, the left one in the low half: as the
// graphics pages keep their rows, and as a backend can take them (RenderGraphicsPairs).
constexpr int PackedRowBytes = ScreenWidth / 2;

enum class DisplayMode { Text, Graphics };

DisplayMode CurrentDisplayMode();

// The colour number (0-15) of pixel (x, y) of a graphics page, which is on the screen.
int PageColor(int page, int x, int y);
int VisualPage();
int ActivePage();

// How a backend takes the screen's pixels: each a word 0xRRGGBB (the window, the shots), or
// each its bytes red, green, blue and 255 in memory order, as a canvas takes them (the page).
enum class PixelFormat { Xrgb, RgbaBytes };

// A colour as one pixel of that format.
constexpr uint32_t PixelOf(const Rgb& c, PixelFormat format) {
  if (format == PixelFormat::Xrgb) return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  if constexpr (std::endian::native == std::endian::little) return 0xFFu << 24 | uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r;
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | 0xFFu;
}

// Renders the screen as shown now (visual page through the palette, or the text screen) into
// ScreenWidth x ScreenHeight pixels of that format.
void RenderScreen(uint32_t* out, PixelFormat format = PixelFormat::Xrgb);
// Rows [top, bottom) of the same screen as colour numbers (0-15, of PaletteRgb), one byte a
// pixel: a quarter of the memory, for a backend that keeps the screen it shows to compare.
void RenderScreenColors(uint8_t* out, int top = 0, int bottom = ScreenHeight);
// Rows [top, bottom) of the graphics screen as colour numbers two a byte, the left pixel of
// each pair in the low half (ScreenWidth / 2 bytes a row), as the pages keep them.
void RenderGraphicsPairs(uint8_t* out, int top, int bottom);

}  // namespace platform
