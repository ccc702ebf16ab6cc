/*
 * Draws a small message window straight onto its SDL surface and runs an event loop of its own
 * until something dismisses it or the time is up. The window's size follows from the longest line
 * of text, and the button is placed from the bottom right corner. The same drawing step serves for
 * the first picture and for each later repaint.
 */
#include "platform/backends/sdl/error_box.h"

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/fonts/builtin_fonts.h"

namespace platform {
namespace {

constexpr int Scale = 2;  // the font's pixels doubled, to read at a glance
// A character cell is 16 x 28 window pixels.
constexpr int CellWidth = 8 * Scale, CellHeight = 14 * Scale;
constexpr int Margin = 24;
constexpr int ButtonWidth = 6 * CellWidth, ButtonHeight = CellHeight + 12;

void DrawText(SDL_Surface* surface, int x, int y, std::string_view text, Uint32 colour) {
  // Read as unsigned so that a byte above 127 indexes the font table forwards and not with a
  // negative number.
  for (unsigned char ch : text) {
    // Each glyph row is one byte with its leftmost pixel in the top bit, so column 0 tests 0x80
    // and column 7 tests 0x01.
    for (int row = 0; row < 14; ++row)
      for (int column = 0; column < 8; ++column)
        if (fonts::Bitmap8x14[ch][row] & (0x80 >> column)) {
          SDL_Rect dot{x + column * Scale, y + row * Scale, Scale, Scale};
          SDL_FillRect(surface, &dot, colour);
        }
    x += CellWidth;
  }
}

}  // namespace

void ShowErrorBox(const std::string& report, const std::string& meaning, int timeoutMs) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  std::string reportLine = report;
  while (!reportLine.empty() && (reportLine.back() == '\n' || reportLine.back() == '\r')) reportLine.pop_back();
  const std::vector<std::string> lines = {meaning, reportLine, "", "Press a key, or click OK."};
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  // Lines are not wrapped, so a long report widens the window. The 25 characters of the last line
  // alone give 2 * 24 + 25 * 16 = 448 pixels.
  const int width = 2 * Margin + static_cast<int>(longest) * CellWidth;
  // Four lines, the empty one included, give 48 + 112 + 16 + 40 = 216 pixels.
  const int height = 2 * Margin + static_cast<int>(lines.size()) * CellHeight + 16 + ButtonHeight;
  // Keys pressed before the box shows are not what closes it.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Window* window = SDL_CreateWindow("ABC Corner: the program had to stop", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (window == nullptr) return;
  const SDL_Rect button{width - Margin - ButtonWidth, height - Margin - ButtonHeight, ButtonWidth, ButtonHeight};
  auto draw = [&] {
    // Asked for at every draw, because SDL owns the surface and may replace it when the window
    // changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255), black = SDL_MapRGB(surface->format, 0, 0, 0);
    const Uint32 grey = SDL_MapRGB(surface->format, 170, 170, 170);
    SDL_FillRect(surface, nullptr, white);
    for (std::size_t i = 0; i < lines.size(); ++i)
      DrawText(surface, Margin, Margin + static_cast<int>(i) * CellHeight, lines[i], black);
    SDL_FillRect(surface, &button, grey);
    DrawText(surface, button.x + (ButtonWidth - 2 * CellWidth) / 2, button.y + 6, "OK", black);
    SDL_UpdateWindowSurface(window);
  };
  SDL_RaiseWindow(window);
  draw();
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(timeoutMs);
  // The deadline is fixed, so events that don't close the box, such as mouse movement, can't
  // prolong it. The loop test also keeps deadline - now above zero, since a negative timeout would
  // make SDL wait without limit.
  for (Uint64 now; (now = SDL_GetTicks64()) < deadline;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 0) continue;
    if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) break;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      const SDL_Point at{event.button.x, event.button.y};
      // A click elsewhere in the window leaves the box open.
      if (SDL_PointInRect(&at, &button)) break;
    }
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) break;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN) draw();
    }
  }
  SDL_DestroyWindow(window);
}

}  // namespace platform
