// Another program closing or destroying the window under X (xdotool windowclose, xkill's
// like): the window's end is noticed as a close, and the X errors that requests on the window
// that is no more then cause do not end the process. Elsewhere (Wayland) it does nothing.
#pragma once

#include <SDL.h>

namespace platform {

// Starts watching the window, once it is made.
void WatchXWindow(SDL_Window* window);
// Whether the watched window is gone: destroyed (a DestroyNotify among SDL's events, or an X
// error on the window).
bool XWindowGone();

}  // namespace platform
