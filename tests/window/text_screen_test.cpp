// The real window in text mode: the 80 x 25 console in its colours, and the cursor.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "common/graphics.h"
#include "platform/backends/sdl/sdl_machine.h"
#include "platform/platform.h"
#include "platform/surface/screen.h"
#include "support/recording_machine.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

TEST(WindowTextScreen, ShowsTheConsoleWithItsCursor) {
  VirtualDesktop desktop;
  setenv("DISPLAY", desktop.Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  StartProgramAfresh();
  std::string error;
  auto machine = platform::MakeSdlMachine({.windowed = true}, error);
  platform::SetMachine(machine.get());
  ASSERT_GE(RegisterGraphicsDriver(EgaVgaDriverBlock), 0);
  StartGraphics();
  RestoreCrtMode();
  TextColor(14);
  Write("Order form");
  WriteLn();
  TextColor(11);
  Write("Name: ");
  machine->PresentNow();

  std::optional<unsigned long> window;
  ASSERT_TRUE(WaitUntil([&] { return (window = desktop.FindWindow("ABC Corner")).has_value(); }, 60s));
  std::vector<uint32_t> screen(platform::ScreenWidth * platform::ScreenHeight);
  platform::RenderScreen(screen.data());
  // The cursor: row 1, column 6, the two bottom lines of its cell in the cell's colour (grey).
  for (int y = 14 + 12; y < 14 + 14; ++y)
    for (int x = 6 * 8; x < 7 * 8; ++x) screen[static_cast<std::size_t>(y) * 640 + x] = 0xAAAAAA;

  auto matches = [&] {
    machine->PresentNow();
    PngImage shot = desktop.Capture();
    WindowPlace place = desktop.PlaceOf(*window);
    // The window's size is a 4:3 picture: the screen fills it.
    long same = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        const int sx = place.x + static_cast<int>((x + 0.5) * place.width / 640);
        const int sy = place.y + static_cast<int>((y + 0.5) * place.height / 350);
        const Rgb8 p = shot.At(sx, sy);
        const uint32_t want = screen[static_cast<std::size_t>(y) * 640 + x];
        if (p == Rgb8{static_cast<uint8_t>(want >> 16), static_cast<uint8_t>(want >> 8), static_cast<uint8_t>(want)})
          ++same;
      }
    return same > 640 * 350 * 995 / 1000;
  };
  EXPECT_TRUE(WaitUntil(matches, 60s));
  // The few pixels that matter most, one by one: the cursor's lines, the blank above them,
  // a yellow pixel of the "O" and a light cyan one of the "N".
  PngImage shot = desktop.Capture();
  WindowPlace place = desktop.PlaceOf(*window);
  auto shown = [&](int x, int y) {
    return ColorIndex(shot.At(place.x + static_cast<int>((x + 0.5) * place.width / 640),
                              place.y + static_cast<int>((y + 0.5) * place.height / 350)));
  };
  for (int x = 48; x < 56; ++x) {
    EXPECT_EQ(shown(x, 14 + 12), 7) << x;
    EXPECT_EQ(shown(x, 14 + 13), 7) << x;
    EXPECT_EQ(shown(x, 14 + 10), 0) << x;
  }
  auto first = [&](int color, int row, int column) {
    for (int y = row * 14; y < row * 14 + 14; ++y)
      for (int x = column * 8; x < column * 8 + 8; ++x)
        if (ColorIndex(Rgb8{static_cast<uint8_t>(screen[y * 640 + x] >> 16), static_cast<uint8_t>(screen[y * 640 + x] >> 8),
                            static_cast<uint8_t>(screen[y * 640 + x])}) == color)
          return std::pair{x, y};
    return std::pair{-1, -1};
  };
  auto [ox, oy] = first(14, 0, 0);
  auto [nx, ny] = first(11, 1, 0);
  ASSERT_GE(ox, 0);
  ASSERT_GE(nx, 0);
  EXPECT_EQ(shown(ox, oy), 14);
  EXPECT_EQ(shown(nx, ny), 11);
  machine->Ending(machine->WallClockMs(), platform::WayOut::Program, 0);
}

}  // namespace
