// The surface's own state, shared by the files that implement its operations.
#pragma once

#include <array>
#include <cstdint>

#include "platform/surface/screen.h"

namespace platform {

struct DrawingState {
  int color = 15;
  int bkColor = 0;
  int fillPattern = 1;
  int fillColor = 15;
  int lineStyle = 0;
  unsigned linePattern = 0xFFFF;
  int thickness = 1;
  int font = 0;
  int direction = 0;
  int charSize = 1;
  int cpX = 0;
  int cpY = 0;
  int activePage = 0;
  int visualPage = 0;
};

// A graphics page: colour numbers, two a byte, the left pixel of each pair in the low half.
constexpr int PageRowBytes = PackedRowBytes;
using Page = std::array<uint8_t, PageRowBytes * ScreenHeight>;

// The colour of pixel (x, y) of a page, which is on the screen.
inline int ColorAt(const Page& page, int x, int y) {
  const uint8_t pair = page[static_cast<std::size_t>(y * PageRowBytes + x / 2)];
  return (x & 1) != 0 ? pair >> 4 : pair & 15;
}
// Sets pixel (x, y) of a page, which is on the screen, to a colour.
inline void SetColorAt(Page& page, int x, int y, int color) {
  uint8_t& pair = page[static_cast<std::size_t>(y * PageRowBytes + x / 2)];
  pair = static_cast<uint8_t>((x & 1) != 0 ? (pair & 0x0F) | (color & 15) << 4 : (pair & 0xF0) | (color & 15));
}

struct Surface {
  bool driverRegistered = false;
  bool triplexRegistered = false;
  bool sansSerifRegistered = false;
  bool graphicsOn = false;  // started by InitGraph, ended by CloseGraph
  DisplayMode display = DisplayMode::Text;
  int result = 0;
  const char* driverFileName = "";  // of the last graphics start
  const char* fontFileName = "";    // of the last font looked for as a file
  DrawingState state;
  // Whether each page has ever been the active page, the only one drawn on: one that has not
  // holds the zeros it started with, and is not written to clear it, so that it takes no memory.
  std::array<bool, 2> everActive{true, false};
};

// The one surface, set up before any code runs (it holds nothing that needs constructing at run
// time), so reaching it costs no call and no check.
extern constinit Surface SurfaceOfTheProgram;
inline Surface& TheSurface() { return SurfaceOfTheProgram; }
// Its two pages, kept apart, so that they start as zeros the program never wrote (see
// everActive).
extern constinit std::array<Page, 2> PagesOfTheProgram;
inline Page& PageOf(int page) { return PagesOfTheProgram[static_cast<std::size_t>(page)]; }
inline Page& TheActivePage() { return PageOf(TheSurface().state.activePage); }
// Clears both pages, but for one that was never active.
void ClearPages();
// The surface as the program starts: nothing registered, graphics off, the text display, both
// pages clear (a fresh run in the same process, in tests).
void ResetSurface();

// Sets the display mode, telling the machine when it changes.
void SwitchDisplay(DisplayMode mode);
// Tells the machine that what it shows may have changed.
void ScreenTouched();

// Plots one pixel on the active page in a colour, clipped to the screen.
inline void Plot(int x, int y, int color) {
  if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return;
  SetColorAt(TheActivePage(), x, y, color);
}

// Sets the pixels x1..x2 of row y of the active page (all on the screen) to a colour.
void FillRowSpan(int y, int x1, int x2, int color);

// Draws a line in the drawing colour and line style, one pixel wide.
void ThinLine(int x1, int y1, int x2, int y2);

}  // namespace platform
