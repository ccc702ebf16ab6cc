// Runs one platform operation that ends the run, so a test can watch the process end:
//   platform_probe SCENARIO [ARGUMENT]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/graphics.h"
#include "platform/backends/headless/headless_machine.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (argc < 2) return 64;
  const std::string scenario = argv[1];
  const std::string argument = argc > 2 ? argv[2] : "";
  platform::HeadlessOptions options;
  options.hasDisplay = scenario != "no-display";
  options.keys = scenario == "break-at-read" ? "a +0 b +0 <Ctrl+Break>" : "";
  platform::HeadlessMachine machine;
  std::string error;
  if (!machine.Start(options, error)) return 65;
  platform::SetMachine(&machine);

  if (scenario == "open") {
    ByteFile file;
    OpenForReading(file, argument);
    CloseFile(file);
    std::puts("opened");
    return 0;
  }
  if (scenario == "read") {  // reads ARGUMENT's first 3046 bytes
    ByteFile file;
    OpenForReading(file, argument);
    static char buffer[3046];
    BlockRead(file, buffer, sizeof buffer);
    CloseFile(file);
    std::puts("read");
    return 0;
  }
  if (scenario == "heap") {  // blocks kept reachable until the heap runs out
    static auto* blocks = new std::vector<void*>;
    for (;;) blocks->push_back(GetMem(3046));
  }
  if (scenario == "printer") {  // prints one line to ARGUMENT
    platform::SetPrinterDestination(argument);
    PrinterOpen();
    PrinterWrite("a line for the printer");
    PrinterWriteLn();
    PrinterClose();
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
