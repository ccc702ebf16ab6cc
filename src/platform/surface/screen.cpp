// The screen as shown: the visual page through the palette, or the text screen.
#include <cstring>

#include "platform/fonts/builtin_fonts.h"
#include "platform/services/console.h"
#include "platform/surface/screen.h"
#include "platform/surface/surface_state.h"

namespace platform {
namespace {

// Renders rows [top, bottom) of the screen into out, each pixel as colorOf gives its colour
// number.
template <typename Pixel, typename ColorOf>
void Render(Pixel* out, ColorOf colorOf, int top, int bottom) {
  const Surface& s = TheSurface();
  if (s.display == DisplayMode::Graphics) {
    Pixel colors[16];
    for (int i = 0; i < 16; ++i) colors[i] = colorOf(i);
    colors[0] = colorOf(s.state.bkColor);
    const uint8_t* pairs = PageOf(s.state.visualPage).data() + top * PageRowBytes;
    for (int i = 0; i < (bottom - top) * PageRowBytes; ++i) {
      out[2 * i] = colors[pairs[i] & 15];
      out[2 * i + 1] = colors[pairs[i] >> 4];
    }
    return;
  }
  for (int y = top; y < bottom; ++y) {
    Pixel* line = out + (y - top) * ScreenWidth;
    for (int col = 0; col < ConsoleColumns; ++col) {
      const ConsoleCell& cell = ConsoleAt(y / 14, col);
      const Pixel fg = colorOf(cell.attr & 15);
      const Pixel bg = colorOf((cell.attr >> 4) & 7);
      const uint8_t bits = fonts::Bitmap8x14[cell.ch][y % 14];
      for (int x = 0; x < 8; ++x) line[col * 8 + x] = (bits & (0x80 >> x)) ? fg : bg;
    }
  }
}

}  // namespace

void RenderScreen(uint32_t* out, PixelFormat format) {
  Render(out, [format](int color) { return PixelOf(PaletteRgb[static_cast<std::size_t>(color)], format); }, 0,
         ScreenHeight);
}

void RenderGraphicsPairs(uint8_t* out, int top, int bottom) {
  const Surface& s = TheSurface();
  const uint8_t* pairs = PageOf(s.state.visualPage).data() + top * PageRowBytes;
  const auto bytes = static_cast<std::size_t>((bottom - top) * PageRowBytes);
  const int background = s.state.bkColor & 15;
  if (background == 0) {
    std::memcpy(out, pairs, bytes);
    return;
  }
  // Colour 0 shows as the background colour, in either half of a pair: sixteen pairs at a
  // time, which the processor's vector unit works on at once.
  using Bytes = uint8_t __attribute__((vector_size(16)));
  const Bytes none{}, left = none + static_cast<uint8_t>(background), right = none + static_cast<uint8_t>(background << 4);
  static_assert(PageRowBytes % sizeof(Bytes) == 0, "rows of whole vectors");
  for (std::size_t i = 0; i < bytes; i += sizeof(Bytes)) {
    Bytes b;
    std::memcpy(&b, pairs + i, sizeof b);
    b |= (Bytes)((b & 15) == none) & left;
    b |= (Bytes)((b & 0xF0) == none) & right;
    std::memcpy(out + i, &b, sizeof b);
  }
}

void RenderScreenColors(uint8_t* out, int top, int bottom) {
  Render(out, [](int color) { return static_cast<uint8_t>(color); }, top, bottom);
}

}  // namespace platform
