// The browser: the screen in a canvas, the DOM's keyboard and pointer, the speaker through Web
// Audio. The program's blocking waits become the page's own sleeps (emscripten's ASYNCIFY), so
// the page stays alive while the program waits.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace platform {

// The speaker at a volume of 0 (silent) to 100.
std::unique_ptr<Machine> MakeWebMachine(int volume);

// Whether the page's address has the option ?name (or &name): the page's command line.
bool WebOptionGiven(const char* name);
// The number of the page's option ?name=N, or fallback without one (or with one not a number).
int WebOptionNumber(const char* name, int fallback);

}  // namespace platform
