// The screen as shown: the visual page through the palette, or the text screen.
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
    const uint8_t* page = PageOf(s.state.visualPage).data() + top * ScreenWidth;
    for (int i = 0; i < (bottom - top) * ScreenWidth; ++i) out[i] = colors[page[i] & 15];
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

void RenderScreenColors(uint8_t* out, int top, int bottom) {
  Render(out, [](int color) { return static_cast<uint8_t>(color); }, top, bottom);
}

}  // namespace platform
