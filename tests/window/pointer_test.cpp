// The real window's pointer: a press of a finger or a mouse button is one tap, however long
// it is held or dragged; in full screen the pointer hides until it moves.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "common/graphics.h"
#include "platform/backends/sdl/sdl_display.h"  // and SDL with it, to hand the window events
#include "platform/backends/sdl/sdl_machine.h"
#include "platform/platform.h"
#include "support/recording_machine.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;

// The page's left half types L, its right half R.
constexpr platform::TapZone Halves[] = {{0, 0, 319, 349, 'L'}, {320, 0, 639, 349, 'R'}};

// Everything typed so far, as characters.
std::string Typed() {
  std::string typed;
  while (KeyPressed()) typed += ReadKey();
  return typed;
}

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.fingerId = 1;
  return e;
}

SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = 5;
  return e;
}

struct Desktop {
  VirtualDesktop desktop;
  Desktop() {
    setenv("DISPLAY", desktop.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartProgramAfresh();
  }
};

TEST(WindowPointer, APressIsOneTapHoweverLongItIsHeldOrDragged) {
  Desktop d;
  std::string error;
  auto machine = platform::MakeSdlMachine({.windowed = true}, error);
  platform::SetMachine(machine.get());
  ASSERT_GE(RegisterGraphicsDriver(EgaVgaDriverBlock), 0);
  StartGraphics();
  machine->PresentNow();
  std::optional<unsigned long> window;
  ASSERT_TRUE(WaitUntil([&] { return (window = d.desktop.FindWindow("ABC Corner")).has_value(); }, 60s));
  const WindowPlace place = d.desktop.PlaceOf(*window);
  platform::SetTapZones(Halves);
  Typed();

  // A finger put down on the left half, dragged to the right and lifted.
  Push(Finger(SDL_FINGERDOWN, 0.25f, 0.5f));
  for (float x : {0.4f, 0.6f, 0.8f}) Push(Finger(SDL_FINGERMOTION, x, 0.5f));
  Push(Finger(SDL_FINGERUP, 0.8f, 0.5f));
  EXPECT_EQ(Typed(), "L");

  // The mouse pressed on the right half, dragged to the left, released; then the click SDL
  // would make of a touch, which the finger has typed already.
  Push(Button(SDL_MOUSEBUTTONDOWN, place.width * 3 / 4, place.height / 2));
  for (int x : {place.width / 2, place.width / 4}) Push(Motion(x, place.height / 2));
  Push(Button(SDL_MOUSEBUTTONUP, place.width / 4, place.height / 2));
  Push(Button(SDL_MOUSEBUTTONDOWN, place.width / 4, place.height / 2, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(Typed(), "R");

  // Two clicks are two taps; a screen that offers nothing takes none.
  Push(Button(SDL_MOUSEBUTTONDOWN, place.width / 4, place.height / 2));
  Push(Button(SDL_MOUSEBUTTONDOWN, place.width * 3 / 4, place.height / 2));
  EXPECT_EQ(Typed(), "LR");
  platform::ClearTapZones();
  Push(Button(SDL_MOUSEBUTTONDOWN, place.width / 4, place.height / 2));
  Push(Finger(SDL_FINGERDOWN, 0.25f, 0.5f));
  EXPECT_EQ(Typed(), "");
  machine->Ending(machine->WallClockMs(), platform::WayOut::Program, 0);
}

TEST(WindowPointer, InFullScreenThePointerHidesUntilItMoves) {
  Desktop d;
  std::string error;
  auto machine = platform::MakeSdlMachine({.windowed = false}, error);
  platform::SetMachine(machine.get());
  ASSERT_GE(RegisterGraphicsDriver(EgaVgaDriverBlock), 0);
  StartGraphics();
  machine->PresentNow();
  ASSERT_TRUE(WaitUntil([&] { return d.desktop.FindWindow("ABC Corner").has_value(); }, 60s));
  // The window hears of the pointer where it rests as the window comes, and again when the
  // window changes size: neither is a move.
  ASSERT_TRUE(WaitUntil(
      [] {
        Typed();
        return SDL_GetMouseFocus() != nullptr;
      },
      60s));
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  Push(Motion(x, y));
  Push(Motion(x + 1, y));
  Typed();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // A move of the pointer on the desktop shows it.
  d.desktop.MovePointer(540, 420);
  EXPECT_TRUE(WaitUntil(
      [] {
        Typed();
        return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
      },
      60s));
  machine->Ending(machine->WallClockMs(), platform::WayOut::Program, 0);
}

}  // namespace
