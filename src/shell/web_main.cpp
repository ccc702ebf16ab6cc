// abc-corner in the browser: the program on the web machine, in the folder of its pictures.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/backends/web/web_machine.h"
#include "platform/backends/web/web_printer.h"
#include "platform/audio/speaker_wave.h"
#include "platform/services/keyboard.h"
#include "platform/services/printer.h"
#include "platform/services/runtime.h"
#include "shell/startup.h"

int main() {
  if (chdir("/pictures") != 0) {
    std::perror("abc-corner: /pictures");
    return 1;
  }
  // ?volume=N, 0 (silent) to 100; out of range or not a number, the usual volume.
  platform::WebOptions options;
  options.volume = platform::WebOptionNumber("volume", platform::DefaultVolume);
  if (options.volume < 0 || options.volume > platform::MaxVolume) options.volume = platform::DefaultVolume;
  platform::SetSystemPrinting(platform::PagePrinting);  // the page prints the order form
  std::string error;
  std::unique_ptr<platform::Machine> machine = platform::MakeWebMachine(options, error);
  if (!machine) {
    std::fprintf(stderr, "abc-corner: %s\n", error.c_str());
    return 1;
  }
  platform::SetMachine(machine.release());  // lives for the whole run
  const bool childLock = platform::WebOptionGiven("child-lock");
  platform::SetChildLock(childLock);
  platform::SetRestartOnError(childLock);  // under the lock an error starts the program again
  // Under the lock a form is printed at most every ten minutes, as in the desktop's program.
  platform::SetPrintDelayMs(childLock ? 600000 : 0);
  RunProgram();
}
