// Clearing, lines, rectangles, bars, circles, ellipses and polygons.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/surface/graph.h"
#include "platform/surface/surface_state.h"

namespace platform {
namespace {

// 8 x 8 fill patterns, one row a byte, bit 7 the leftmost pixel; bits that are clear paint
// pixel value 0.
constexpr uint8_t FillPatterns[13][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                      // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // light slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},          // slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},          // backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},          // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},          // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},          // close dots
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // user (none set: solid)
};

// Fills the pixels x1..x2 of row y with the fill style.
void FillSpan(int x1, int x2, int y) {
  if (y < 0 || y >= ScreenHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, ScreenWidth - 1);
  if (x1 > x2) return;
  const DrawingState& st = TheSurface().state;
  const uint8_t row = FillPatterns[st.fillPattern][y & 7];
  if (row == 0xFF || row == 0) {  // solid and empty rows are one value across
    FillRowSpan(y, x1, x2, row ? st.fillColor : 0);
    return;
  }
  int values[8];  // the pattern row's pixel for each x & 7
  for (int i = 0; i < 8; ++i) values[i] = (row & (0x80 >> i)) ? st.fillColor : 0;
  Page& page = TheActivePage();
  for (int x = x1; x <= x2; ++x) SetColorAt(page, x, y, values[x & 7]);
}

// Fills the rectangle x1..x2 by y1..y2 (x1 <= x2, y1 <= y2) with the fill style, clipped to
// the screen.
void FillRectangle(int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  x2 = std::min(x2, ScreenWidth - 1);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, ScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const DrawingState& st = TheSurface().state;
  const uint8_t* pattern = FillPatterns[st.fillPattern];
  const bool oneValue = std::all_of(pattern, pattern + 8, [&](uint8_t r) { return r == pattern[0]; }) &&
                        (pattern[0] == 0xFF || pattern[0] == 0);
  if (oneValue && x1 == 0 && x2 == ScreenWidth - 1) {
    // Whole rows of one value lie end to end in the page.
    std::memset(&TheActivePage()[static_cast<std::size_t>(y1 * PageRowBytes)], (pattern[0] ? st.fillColor & 15 : 0) * 0x11,
                static_cast<std::size_t>(PageRowBytes) * static_cast<std::size_t>(y2 - y1 + 1));
    return;
  }
  for (int y = y1; y <= y2; ++y) FillSpan(x1, x2, y);
}

// The points of an ellipse outline by the midpoint method, handed to plot(x, y) as offsets
// from the centre, one quadrant at a time mirrored into all four.
template <typename Plot4>
void EllipsePoints(int rx, int ry, Plot4 plot4) {
  if (rx <= 0 || ry <= 0) {
    for (int x = 0; x <= rx; ++x) plot4(x, 0);
    for (int y = 0; y <= ry; ++y) plot4(0, y);
    return;
  }
  const double rx2 = double(rx) * rx, ry2 = double(ry) * ry;
  int x = 0, y = ry;
  double px = 0, py = 2 * rx2 * y;
  double p = ry2 - rx2 * ry + 0.25 * rx2;
  while (px < py) {
    plot4(x, y);
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += ry2 + px;
    } else {
      --y;
      py -= 2 * rx2;
      p += ry2 + px - py;
    }
  }
  p = ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1.0) * (y - 1.0) - rx2 * ry2;
  while (y >= 0) {
    plot4(x, y);
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += rx2 - py;
    } else {
      ++x;
      px += 2 * ry2;
      p += rx2 - py + px;
    }
  }
}

void EllipseOutline(int cx, int cy, int rx, int ry) {
  const int color = TheSurface().state.color;
  const int rings = TheSurface().state.thickness == ThickWidth ? 1 : 0;
  for (int d = -rings; d <= rings; ++d) {
    EllipsePoints(rx + d, ry + d, [&](int x, int y) {
      Plot(cx + x, cy + y, color);
      Plot(cx - x, cy + y, color);
      Plot(cx + x, cy - y, color);
      Plot(cx - x, cy - y, color);
    });
  }
}

}  // namespace

void FillRowSpan(int y, int x1, int x2, int color) {
  Page& page = TheActivePage();
  // A pixel at either end that shares its byte with one outside the span, then whole bytes.
  if ((x1 & 1) != 0) SetColorAt(page, x1++, y, color);
  if (x1 <= x2 && (x2 & 1) == 0) SetColorAt(page, x2--, y, color);
  if (x1 < x2)
    std::memset(&page[static_cast<std::size_t>(y * PageRowBytes + x1 / 2)], (color & 15) * 0x11,
                static_cast<std::size_t>((x2 - x1 + 1) / 2));
}

void ThinLine(int x1, int y1, int x2, int y2) {
  const DrawingState& st = TheSurface().state;
  if (y1 == y2 && st.linePattern == 0xFFFF) {  // a solid row: every pixel across, one value
    if (y1 < 0 || y1 >= ScreenHeight) return;
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), ScreenWidth - 1);
    if (left <= right) FillRowSpan(y1, left, right, st.color);
    return;
  }
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (unsigned i = 0;; ++i) {
    if (st.linePattern & (0x8000u >> (i & 15))) Plot(x1, y1, st.color);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

}  // namespace platform

using platform::TheSurface;

void ClearDevice() {
  platform::Surface& s = TheSurface();
  if (!s.graphicsOn) return;
  platform::TheActivePage().fill(0);
  s.state.cpX = s.state.cpY = 0;
  platform::ScreenTouched();
}

void ClearViewPort() { ClearDevice(); }

void PutPixel(int x, int y, int color) {
  if (!TheSurface().graphicsOn) return;
  platform::Plot(x, y, color);
  platform::ScreenTouched();
}

int GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x > GetMaxX() || y > GetMaxY()) return 0;
  return platform::ColorAt(platform::TheActivePage(), x, y);
}

void Line(int x1, int y1, int x2, int y2) {
  if (!TheSurface().graphicsOn) return;
  if (TheSurface().state.thickness == ThickWidth) {
    bool mostlyAcross = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int d = -1; d <= 1; ++d) {
      if (mostlyAcross)
        platform::ThinLine(x1, y1 + d, x2, y2 + d);
      else
        platform::ThinLine(x1 + d, y1, x2 + d, y2);
    }
  } else {
    platform::ThinLine(x1, y1, x2, y2);
  }
  platform::ScreenTouched();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
  if (!TheSurface().graphicsOn) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  platform::FillRectangle(x1, y1, x2, y2);
  platform::ScreenTouched();
}

void Circle(int x, int y, int radius) {
  if (!TheSurface().graphicsOn || radius < 0) return;
  platform::EllipseOutline(x, y, radius, radius * 7750 / 10000);
  platform::ScreenTouched();
}

void FillEllipse(int x, int y, int xRadius, int yRadius) {
  if (!TheSurface().graphicsOn) return;
  xRadius = std::abs(xRadius);
  yRadius = std::abs(yRadius);
  // The widest outline point of each row bounds the filled span of that row.
  std::vector<int> halfWidth(yRadius + 1, -1);
  platform::EllipsePoints(xRadius, yRadius, [&](int px, int py) {
    halfWidth[py] = std::max(halfWidth[py], px);
  });
  for (int dy = 0; dy <= yRadius; ++dy) {
    if (halfWidth[dy] < 0) continue;
    platform::FillSpan(x - halfWidth[dy], x + halfWidth[dy], y + dy);
    if (dy != 0) platform::FillSpan(x - halfWidth[dy], x + halfWidth[dy], y - dy);
  }
  platform::EllipseOutline(x, y, xRadius, yRadius);
  platform::ScreenTouched();
}

void FillPoly(int numPoints, const PointType* points) {
  if (!TheSurface().graphicsOn || numPoints < 2 || points == nullptr) return;
  int top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < numPoints; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  // Even-odd scan lines through the pixel centres; edges count from their upper end on.
  std::vector<double> crossings;
  for (int y = std::max(top, 0); y <= std::min(bottom, GetMaxY()); ++y) {
    crossings.clear();
    for (int i = 0; i < numPoints; ++i) {
      PointType a = points[i], b = points[(i + 1) % numPoints];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      if (y < a.y || y >= b.y) continue;
      crossings.push_back(a.x + double(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
      platform::FillSpan(int(std::ceil(crossings[i])), int(std::floor(crossings[i + 1])), y);
  }
  for (int i = 0; i < numPoints; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[(i + 1) % numPoints];
    Line(a.x, a.y, b.x, b.y);
  }
  platform::ScreenTouched();
}
