// The screen as shown: the visual page through the palette, or the text screen.
#include "platform/fonts/builtin_fonts.h"
#include "platform/services/console.h"
#include "platform/surface/screen.h"
#include "platform/surface/surface_state.h"

namespace platform {

void RenderScreen(uint32_t* out, PixelFormat format) {
  const Surface& s = TheSurface();
  if (s.display == DisplayMode::Graphics) {
    uint32_t colors[16];
    for (int i = 0; i < 16; ++i) colors[i] = PixelOf(PaletteRgb[i], format);
    colors[0] = PixelOf(PaletteRgb[s.state.bkColor], format);
    const uint8_t* page = s.pages[s.state.visualPage].data();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) out[i] = colors[page[i] & 15];
    return;
  }
  for (int row = 0; row < ConsoleRows; ++row)
    for (int col = 0; col < ConsoleColumns; ++col) {
      const ConsoleCell& cell = ConsoleAt(row, col);
      const uint32_t fg = PixelOf(PaletteRgb[cell.attr & 15], format);
      const uint32_t bg = PixelOf(PaletteRgb[(cell.attr >> 4) & 7], format);
      const uint8_t* glyph = fonts::Bitmap8x14[cell.ch];
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
          out[(row * 14 + y) * ScreenWidth + col * 8 + x] = (glyph[y] & (0x80 >> x)) ? fg : bg;
    }
}

}  // namespace platform
