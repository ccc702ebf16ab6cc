/*
 * Starts graphics on one shared test machine and reads the active page's pixels back, so tests can
 * check what was drawn.
 */
#include "test_machine.h"

#include <cstdio>
#include <stdexcept>

#include "platform/platform.h"
#include "platform/surface/screen.h"

void TestMachine::Ending(int) { std::fprintf(stderr, "%d pixels drawn\n", DrawnPixels()); }

TestMachine& StartTestMachine() {
  static TestMachine machine;
  static bool started = false;
  // Set only after every step succeeds, so a call following a throw tries the whole start again.
  if (!started) {
    platform::SetMachine(&machine);
    if (RegisterBGIdriver(EgaVgaDriverBlock) < 0) throw std::runtime_error("the driver does not register");
    int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) throw std::runtime_error("graphics do not start");
    started = true;
  }
  // Runs on every call, so each caller begins with page 0 active, visible and cleared.
  SetActivePage(0);
  SetVisualPage(0);
  SetBkColor(0);
  ClearDevice();
  return machine;
}

int PagePixel(int x, int y) {
  // Rows lie end to end: (3, 2) is index 2 * ScreenWidth + 3. Coordinates are not range-checked.
  return platform::PagePixels(platform::ActivePage())[y * platform::ScreenWidth + x];
}

int DrawnPixels() {
  const uint8_t* page = platform::PagePixels(platform::ActivePage());
  int drawn = 0;
  // The comparison adds 1 for any nonzero colour, so this counts pixels rather than summing
  // colours.
  for (int i = 0; i < platform::ScreenWidth * platform::ScreenHeight; ++i) drawn += page[i] != 0;
  return drawn;
}
