// The real window sends a frame only when the picture changed: drawing that changes no pixel
// (the background colour set to what it is, a pixel drawn in the colour it has) sends nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>

#include "common/graphics.h"
#include "platform/backends/sdl/sdl_machine.h"
#include "platform/platform.h"
#include "support/recording_machine.h"
#include "x_session.h"

namespace {

TEST(WindowPresent, OnlyADrawingThatChangesAPixelSendsAFrame) {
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
  SetBkColor(1);
  ClearDevice();
  SetFillStyle(SolidFill, 4);
  Bar(120, 15, 490, 315);
  machine->PresentNow();
  ASSERT_FALSE(machine->PresentNow()) << "the same picture sent twice";
  struct Case {
    const char* what;
    std::function<void()> draw;
    bool sends;
  };
  const Case cases[] = {
      {"the background colour it has", [] { SetBkColor(1); }, false},
      {"a pixel in its own colour", [] { PutPixel(200, 100, 4); }, false},
      {"a bar over one of its colour", [] { Bar(200, 100, 300, 200); }, false},
      {"a pixel in another colour", [] { PutPixel(200, 100, 14); }, true},
      {"another background colour", [] { SetBkColor(2); }, true},
      {"the text screen", [] { RestoreCrtMode(); }, true},
  };
  for (const Case& c : cases) {
    c.draw();
    EXPECT_EQ(machine->PresentNow(), c.sends) << c.what;
    EXPECT_FALSE(machine->PresentNow()) << c.what << ", again";
  }
  // The window closed before its desktop goes, as the other tests of this program leave it.
  machine->Ending(machine->WallClockMs(), platform::WayOut::Program, 0);
}

}  // namespace
