// abc-corner in the browser: the program on the web machine, in the folder of its pictures.
#include <unistd.h>

#include <cstdio>

#include "platform/backends/web/web_machine.h"
#include "platform/services/keyboard.h"
#include "shell/startup.h"

int main() {
  if (chdir("/pictures") != 0) {
    std::perror("abc-corner: /pictures");
    return 1;
  }
  platform::SetMachine(platform::MakeWebMachine().release());  // lives for the whole run
  platform::SetChildLock(platform::WebOptionGiven("child-lock"));
  RunProgram();
}
