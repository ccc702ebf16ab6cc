// The browser: the screen in a canvas, the DOM's keyboard and pointer, the speaker through Web
// Audio. The program's blocking waits become the page's own sleeps (emscripten's ASYNCIFY), so
// the page stays alive while the program waits.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/speaker_wave.h"

#include "platform/machine.h"

namespace platform {

struct WebOptions {
  int volume = DefaultVolume;  // the speaker's, 0 (silent) to 100
};

// The machine; never null (error stays empty).
std::unique_ptr<Machine> MakeWebMachine(const WebOptions& options, std::string& error);

// Whether the page's address has the option ?name (or &name): the page's command line.
bool WebOptionGiven(const char* name);
// The number of the page's option ?name=N, or fallback without one (or with one not a number).
int WebOptionNumber(const char* name, int fallback);

}  // namespace platform
