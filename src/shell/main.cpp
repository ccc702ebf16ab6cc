// abc-corner: the command line, then the program on the chosen machine.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/backends/headless/headless_machine.h"
#include "platform/backends/sdl/sdl_machine.h"
#include "platform/services/keyboard.h"
#include "platform/services/printer.h"
#include "platform/services/printer_cups.h"
#include "platform/services/termination.h"
#include "shell/settings.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  platform::CatchTerminationSignals();
  // A reader that goes away (a printer pipe, a trace pipe) is a failed write the caller reports
  // (EPIPE), never a silent end of the process; so is a file grown past the size limit (EFBIG).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  Settings settings;
  if (std::optional<int> status = ReadSettings(argc, argv, settings)) return *status;
  platform::SetChildLock(settings.childLock);
  platform::SetRestartOnError(settings.childLock);
  // The order form prints through the system's printing, CUPS, unless a path is set.
  platform::SetSystemPrinting(platform::CupsPrinting);
  platform::SetPrinterDestination(settings.printer);
  platform::SetPrinterTimeoutMs(settings.printerTimeoutMs);
  platform::SetPrintDelayMs(static_cast<uint64_t>(settings.printDelaySeconds) * 1000);

  std::unique_ptr<platform::Machine> machine;
  std::string error;
  if (settings.headless) {
    // The harness waits for signals on a thread from the start; the window starts that thread
    // once its display is open.
    platform::WaitForTerminationSignals();
    platform::HeadlessOptions headlessOptions;
    headlessOptions.keys = settings.keys;
    headlessOptions.shotsDir = settings.shotsDir;
    headlessOptions.tracePath = settings.tracePath;
    headlessOptions.traceResources = settings.traceResources;
    machine = platform::MakeHeadlessMachine(headlessOptions, error);
  } else {
    platform::SdlOptions sdlOptions;
    sdlOptions.windowed = settings.windowed;
    sdlOptions.volume = settings.volume;
    sdlOptions.traceFrames = settings.traceFrames;
    // Started from the desktop's menu, nobody reads a runtime error's report: a box shows it.
    sdlOptions.errorBox = isatty(STDOUT_FILENO) == 0;
    auto window = platform::MakeSdlMachine(sdlOptions, error);
    // One copy a display: a second start brings the first one's window to the front and ends.
    if (window && !window->ClaimTheDisplay()) return 0;
    machine = std::move(window);
  }
  if (!machine) {
    std::fprintf(stderr, "abc-corner: %s\n", error.c_str());
    return 2;
  }
  platform::SetMachine(machine.release());  // lives for the whole run
  RunProgram();
}
