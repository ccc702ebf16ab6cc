#include "platform/backends/sdl/x_display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

#include "platform/backends/sdl/x_window_of.h"
#include "platform/services/run_end.h"

namespace platform {
namespace {

std::atomic<bool> lost{false};

// Xlib ends the process when this returns, so it does not return: the run ends here, the
// machine's Ending leaving the display alone.
int OnConnectionLost(Display*) {
  if (!lost.exchange(true)) std::fprintf(stderr, "abc-corner: the display went away\n");
  EndTheRun(WayOut::Program, 1);
}

}  // namespace

void WatchXDisplay(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!XWindowOf(window, display, xWindow)) return;
  XSetIOErrorHandler(OnConnectionLost);
}

bool XDisplayLost() { return lost; }

}  // namespace platform
