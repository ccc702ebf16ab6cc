// abc-corner in the browser: the program on the web machine, in the folder of its pictures.
#include <unistd.h>

#include <cstdio>

#include "platform/backends/web/web_machine.h"
#include "platform/audio/speaker_wave.h"
#include "platform/services/keyboard.h"
#include "platform/services/printer.h"
#include "shell/startup.h"

int main() {
  if (chdir("/pictures") != 0) {
    std::perror("abc-corner: /pictures");
    return 1;
  }
  // ?volume=N, 0 (silent) to 100; out of range or not a number, the usual volume.
  int volume = platform::WebOptionNumber("volume", platform::DefaultVolume);
  if (volume < 0 || volume > platform::MaxVolume) volume = platform::DefaultVolume;
  platform::SetMachine(platform::MakeWebMachine(volume).release());  // lives for the whole run
  const bool childLock = platform::WebOptionGiven("child-lock");
  platform::SetChildLock(childLock);
  // Under the lock a form is printed at most every ten minutes, as in the desktop's program.
  platform::SetPrintDelayMs(childLock ? 600000 : 0);
  RunProgram();
}
