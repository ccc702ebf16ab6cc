// Runs one platform operation that ends the run, so a test can watch the process end:
//   platform_probe SCENARIO [ARGUMENT]
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/graphics.h"
#include "platform/backends/headless/headless_machine.h"
#include "platform/platform.h"
#include "platform/services/printer_cups.h"

// Builds a headless machine, makes it the current one, and runs the scenario named by the first
// argument. Where the platform operation ends the process itself, the exit status and output come
// from the platform. Where it returns, the scenario prints a word such as "opened" or "went on"
// and leaves with 0, so the caller can tell the two apart. Status 64 means a missing or unknown
// scenario, and 65 a machine that could not be made.
int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const std::string scenario = argv[1];
  const std::string argument = argc > 2 ? argv[2] : "";
  platform::HeadlessOptions options;
  options.hasDisplay = scenario != "no-display";
  // The options are read when the machine is made, so the script must be chosen before the
  // scenario's own branch is reached.
  options.keys = scenario == "break-at-read" ? "a +0 b +0 <Ctrl+Break>" : "";
  std::string error;
  std::unique_ptr<platform::HeadlessMachine> machine = platform::MakeHeadlessMachine(options, error);
  if (!machine) return 65;
  // The pointer handed over is borrowed: the unique_ptr in main keeps ownership until main
  // returns.
  platform::SetMachine(machine.get());

  if (scenario == "open") {
    ByteFile file;
    OpenForReading(file, argument, platform::ErrorSite::PictureOpen);
    CloseFile(file, platform::ErrorSite::PictureClose);
    std::puts("opened");
    return 0;
  }
  if (scenario == "read") {  // reads ARGUMENT's first 3046 bytes
    ByteFile file;
    OpenForReading(file, argument, platform::ErrorSite::PictureOpen);
    static char buffer[3046];
    BlockRead(file, buffer, sizeof buffer, platform::ErrorSite::PictureRead);
    CloseFile(file, platform::ErrorSite::PictureClose);
    std::puts("read");
    return 0;
  }
  if (scenario == "heap") {  // blocks kept reachable until the heap runs out
    static auto* blocks = new std::vector<void*>;
    // The loop has no exit of its own; it relies on GetMem ending the run when no block is left.
    for (;;) blocks->push_back(GetMem(3046, platform::ErrorSite::PictureBlock));
  }
  if (scenario == "printer") {  // prints one line to ARGUMENT
    platform::SetSystemPrinting(platform::CupsPrinting);
    platform::SetPrinterDestination(argument);
    PrinterOpen(platform::ErrorSite::FormOpen);
    PrinterWrite("a line for the printer", platform::ErrorSite::FormLine);
    PrinterWriteLn(platform::ErrorSite::FormLineEnd);
    PrinterClose(platform::ErrorSite::FormPrinted);
    std::puts("printed");
    return 0;
  }
  if (scenario == "bad-driver") {
    static const char garbage[32] = "not a driver";
    RegisterDriverChecked(garbage);
    RegisterFontChecked(TriplexFontBlock);
    std::puts("went on");
    return 0;
  }
  if (scenario == "bad-font") {
    RegisterDriverChecked(EgaVgaDriverBlock);
    // A driver block stands in for the font, so the driver registers and the font check is the one
    // that fails.
    RegisterFontChecked(EgaVgaDriverBlock);
    std::puts("went on");
    return 0;
  }
  if (scenario == "no-display") {
    RegisterDriverChecked(EgaVgaDriverBlock);
    StartGraphics();
    std::puts("went on");
    return 0;
  }
  if (scenario == "break-at-read") {  // two keys typed, then Ctrl-Break, then a read
    ReadKey();
    while (KeyPressed()) ReadKey();
    std::puts("went on");
    return 0;
  }
  if (scenario == "break-at-write") {
    platform::PostBreak();
    Write("never shown");
    return 0;
  }
  return 64;
}
