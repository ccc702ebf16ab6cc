// The browser: the screen in a canvas, the DOM's keyboard and pointer, the speaker through Web
// Audio. The program's blocking waits become the page's own sleeps (emscripten's ASYNCIFY), so
// the page stays alive while the program waits.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace platform {

std::unique_ptr<Machine> MakeWebMachine();

// Whether the page's address has the option ?name (or &name): the page's command line.
bool WebOptionGiven(const char* name);

}  // namespace platform
