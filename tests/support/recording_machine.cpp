#include "support/recording_machine.h"

#include <sys/resource.h>

#include <cstdio>
#include <stdexcept>

#include "platform/platform.h"
#include "support/harness.h"
#include "platform/surface/screen.h"
#include "platform/surface/surface_state.h"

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
  delete machine;
  machine = new RecordingMachine;
  platform::SetMachine(machine);
  StartProgramAfresh();
  RegisterGraphicsDriver(EgaVgaDriverBlock);
  RegisterGraphicsFont(TriplexFontBlock);
  RegisterGraphicsFont(SansSerifFontBlock);
  int16_t driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) throw std::runtime_error("graphics do not start");
  return *machine;
}

int PagePixel(int x, int y) {
  return platform::PagePixels(platform::ActivePage())[y * platform::ScreenWidth + x];
}

int DrawnPixels() {
  const uint8_t* page = platform::PagePixels(platform::ActivePage());
  int drawn = 0;
  for (int i = 0; i < platform::ScreenWidth * platform::ScreenHeight; ++i) drawn += page[i] != 0;
  return drawn;
}
