// Text: the 8 x 8 bitmap font and the stroked fonts.
#include <cmath>

#include "platform/fonts/builtin_fonts.h"
#include "platform/surface/graph.h"
#include "platform/surface/stroke_metrics.h"
#include "platform/surface/surface_state.h"

namespace platform {
namespace {

// Plots a glyph pixel of a character cell: (u, v) runs along and across the text line.
// Horizontal text runs right; vertical text runs up, turned a quarter counter-clockwise.
void PlotInCell(int x, int y, int u, int v, int color) {
  if (TheSurface().state.direction == 0)
    Plot(x + u, y + v, color);
  else
    Plot(x + v, y - u, color);
}

void BitmapText(int x, int y, std::string_view text) {
  const DrawingState& st = TheSurface().state;
  const int size = st.charSize < 1 ? 1 : st.charSize;
  int pen = 0;
  for (unsigned char ch : text) {
    const uint8_t* glyph = fonts::Bitmap8x8[ch];
    const int left = x + pen;
    const bool wholeCellInView = st.direction == 0 && size == 1 && left >= 0 && y >= 0 &&
                                 left + 7 < ScreenWidth && y + 7 < ScreenHeight;
    for (int row = 0; row < 8; ++row) {
      const uint8_t bits = glyph[row];
      if (bits == 0) continue;
      if (wholeCellInView) {  // the common case: straight into the row, nothing to clip
        Page& page = TheActivePage();
        for (int col = 0; col < 8; ++col)
          if (bits & (0x80 >> col)) SetColorAt(page, left + col, y + row, st.color);
        continue;
      }
      for (int col = 0; col < 8; ++col) {
        if (!(bits & (0x80 >> col))) continue;
        for (int dv = 0; dv < size; ++dv)
          for (int du = 0; du < size; ++du)
            PlotInCell(x, y, pen + col * size + du, row * size + dv, st.color);
      }
    }
    pen += 8 * size;
  }
}

void StrokeText(const fonts::StrokeFont& font, int x, int y, std::string_view text) {
  const DrawingState& st = TheSurface().state;
  const double scale = StrokeScale(st.charSize);
  const int color = st.color;
  double pen = 0;
  auto line = [&](double u1, double v1, double u2, double v2) {
    // A stroke drawn solid and one pixel wide in the drawing colour, whatever the line style.
    int a1 = static_cast<int>(std::lround(u1)), b1 = static_cast<int>(std::lround(v1));
    int a2 = static_cast<int>(std::lround(u2)), b2 = static_cast<int>(std::lround(v2));
    int du = std::abs(a2 - a1), su = a1 < a2 ? 1 : -1;
    int dv = -std::abs(b2 - b1), sv = b1 < b2 ? 1 : -1;
    int err = du + dv;
    for (;;) {
      PlotInCell(x, y, a1, b1, color);
      if (a1 == a2 && b1 == b2) break;
      int e2 = 2 * err;
      if (e2 >= dv) { err += dv; a1 += su; }
      if (e2 <= du) { err += du; b1 += sv; }
    }
  };
  for (unsigned char ch : text) {
    if (ch < 32 || ch > 126) ch = ' ';
    const fonts::StrokeGlyph& g = font.glyphs[ch - 32];
    bool penDown = false;
    double lastU = 0, lastV = 0;
    for (int i = 0; i < g.count; ++i) {
      const fonts::StrokePoint& p = font.points[g.first + i];
      if (p.x == fonts::PenUp) {
        penDown = false;
        continue;
      }
      double u = pen + (p.x - g.left) * scale;
      double v = (p.y - font.top) * scale;
      if (penDown) line(lastU, lastV, u, v);
      lastU = u;
      lastV = v;
      penDown = true;
    }
    pen += (g.right - g.left) * scale;
  }
}

}  // namespace
}  // namespace platform

void OutTextXY(int x, int y, std::string_view text) {
  platform::Surface& s = platform::TheSurface();
  if (!s.graphicsOn) return;
  switch (s.state.font) {
    case TriplexFont: platform::StrokeText(platform::fonts::TriplexStrokes, x, y, text); break;
    case SansSerifFont: platform::StrokeText(platform::fonts::SansSerifStrokes, x, y, text); break;
    default: platform::BitmapText(x, y, text); break;
  }
  platform::ScreenTouched();
}
