/*
 * Implements the in-process test machine, the fresh start of the program's state around it, and
 * the reading of page pixels. StartRecordingMachine installs a machine, resets the platform, then
 * registers the driver and fonts and starts graphics. From then on the program's waits are fed
 * from the typed queue, and the pixel functions look at the pages it drew.
 */
#include "support/recording_machine.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/platform.h"
#include "support/harness.h"
#include "platform/surface/screen.h"
#include "platform/surface/surface_state.h"

// Counts the wait before looking at the queue, so a wait that throws is counted too. Each call
// posts one keystroke.
void RecordingMachine::WaitForInput(uint64_t) {
  ++waits;
  if (typed.empty()) throw std::runtime_error("the program waits for a key the test did not type");
  platform::PostKeystroke(typed.front());
  typed.pop_front();
}

void RecordingMachine::Ending(uint64_t, platform::WayOut, int) {
  std::fprintf(stderr, "%d pixels drawn\n", DrawnPixels());
  // A test may have used up the files a process may open; what runs at exit (the sanitizers'
  // checks among it) needs to open files again.
  rlimit limit;
  // A process may raise its soft limit up to the hard one without privileges.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

void StartProgramAfresh() {
  platform::ResetProgramTime();
  platform::ResetSpeaker();
  platform::ResetKeyboard();
  platform::SetChildLock(false);
  platform::SetParentExit(nullptr);
  platform::ClearTapZones();
  platform::ResetConsole();
  platform::ResetSurface();
  platform::ResetPrinter();
  platform::SetPrinterDestination((ScratchFolder("printer") / "printed").string());
  platform::SetRandomSeed(0);
}

RecordingMachine& StartRecordingMachine() {
  static RecordingMachine* machine = nullptr;
  // Deletes the machine of the previous call, so a reference kept from it is no longer valid.
  delete machine;
  machine = new RecordingMachine;
  platform::SetMachine(machine);
  StartProgramAfresh();
  // Registration has to follow StartProgramAfresh, whose surface reset leaves nothing registered.
  RegisterGraphicsDriver(EgaVgaDriverBlock);
  RegisterGraphicsFont(TriplexFontBlock);
  RegisterGraphicsFont(SansSerifFontBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) throw std::runtime_error("graphics do not start");
  return *machine;
}

int PagePixel(int x, int y) { return platform::PageColor(platform::ActivePage(), x, y); }

int DrawnPixels() {
  const std::vector<uint8_t> colors = PageColors(platform::ActivePage());
  return static_cast<int>(std::count_if(colors.begin(), colors.end(), [](uint8_t c) { return c != 0; }));
}

// Row by row, so the pixel at x, y lands at index y * ScreenWidth + x.
std::vector<uint8_t> PageColors(int page) {
  std::vector<uint8_t> colors;
  colors.reserve(static_cast<std::size_t>(platform::ScreenWidth) * platform::ScreenHeight);
  for (int y = 0; y < platform::ScreenHeight; ++y)
    for (int x = 0; x < platform::ScreenWidth; ++x) colors.push_back(static_cast<uint8_t>(platform::PageColor(page, x, y)));
  return colors;
}
