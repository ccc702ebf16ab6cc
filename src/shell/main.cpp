// abc-corner: the command line, then the program on the chosen machine.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "platform/backends/headless/headless_machine.h"
#include "platform/backends/sdl/sdl_machine.h"
#include "platform/services/keyboard.h"
#include "platform/services/printer.h"
#include "shell/startup.h"

namespace {

void Usage(std::FILE* out) {
  std::fputs(
      "Usage: abc-corner [--window] [--printer DEST]\n"
      "       abc-corner --headless [--keys SCRIPT] [--keys-file FILE] [--shots DIR] [--trace FILE]\n"
      "                  [--printer DEST]\n"
      "\n"
      "A picture-and-sound learning program for a young child and a parent.\n"
      "Run it in the folder of its pictures (.GRF files).\n"
      "\n"
      "  --window          a window instead of full screen (F11 switches)\n"
      "  --printer DEST    where the order form prints: cups (the default queue),\n"
      "                    cups:QUEUE, or a device or file path; also ABC_CORNER_PRINTER\n"
      "  --headless        run on the simulated machine, for tests\n"
      "  --keys SCRIPT     keystrokes for the simulated machine\n"
      "  --keys-file FILE  keystrokes read from a file; scripts join in the order given\n"
      "  --shots DIR       write the screen as PNG shots into DIR\n"
      "  --trace FILE      write speaker, keys, console and waits to FILE\n"
      "  --help, --version\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  platform::HeadlessOptions headlessOptions;
  platform::SdlOptions sdlOptions;
  const char* lockSetting = std::getenv("ABC_CORNER_CHILD_LOCK");
  bool childLock = lockSetting != nullptr && std::strcmp(lockSetting, "1") == 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "abc-corner: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--keys") {
      headlessOptions.keys += " " + value("--keys");
    } else if (arg == "--keys-file") {
      std::string path = value("--keys-file");
      std::ifstream in(path);
      std::stringstream text;
      text << in.rdbuf();
      if (!in) {
        std::fprintf(stderr, "abc-corner: cannot read the key script %s\n", path.c_str());
        return 2;
      }
      headlessOptions.keys += " " + text.str();
    } else if (arg == "--shots") {
      headlessOptions.shotsDir = value("--shots");
    } else if (arg == "--trace") {
      headlessOptions.tracePath = value("--trace");
    } else if (arg == "--printer") {
      platform::SetPrinterDestination(value("--printer"));
    } else if (arg == "--window") {
      sdlOptions.windowed = true;
    } else if (arg == "--child-lock") {
      childLock = true;
    } else if (arg == "--help") {
      Usage(stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("abc-corner 1.0");
      return 0;
    } else {
      std::fprintf(stderr, "abc-corner: unknown argument %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }
  if (!headless && (!headlessOptions.keys.empty() || !headlessOptions.shotsDir.empty() ||
                    !headlessOptions.tracePath.empty())) {
    std::fputs("abc-corner: --keys, --shots and --trace need --headless\n", stderr);
    return 2;
  }

  platform::SetChildLock(childLock);

  std::unique_ptr<platform::Machine> machine;
  if (headless) {
    const char* resources = std::getenv("ABC_CORNER_TRACE_RESOURCES");
    headlessOptions.traceResources = resources != nullptr && *resources != '\0' && *resources != '0';
    auto simulated = std::make_unique<platform::HeadlessMachine>();
    std::string error;
    if (!simulated->Start(headlessOptions, error)) {
      std::fprintf(stderr, "abc-corner: %s\n", error.c_str());
      return 2;
    }
    machine = std::move(simulated);
  } else {
    machine = platform::MakeSdlMachine(sdlOptions);
  }
  platform::SetMachine(machine.release());  // lives for the whole run
  RunProgram();
}
