// Another program closing or destroying the window under X (xdotool windowclose, xkill's
// like): the window's end is noticed as a close, and the X errors that requests on the window
// that is no more then cause do not end the process; nor does SDL's wakeup of a wait that finds
// its window destroyed. Elsewhere (Wayland) it does nothing.
#pragma once

#include <SDL.h>

namespace platform {

// Puts the program's X error handler in, before SDL opens the display: SDL hands errors on to
// the handler it found, and puts that one back as it ends, before its last requests are answered.
void TakeXErrors();
// Starts watching the window, once it is made.
void WatchXWindow(SDL_Window* window);
// Whether the watched window is gone: destroyed (a DestroyNotify among SDL's events, or an X
// error on the window).
bool XWindowGone();

}  // namespace platform
