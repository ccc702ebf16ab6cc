// The X server going away (it stopped, or the connection to it broke) ends the run: a line
// says so, the speaker comes to rest, and the run ends with status 1, instead of Xlib's own
// message and exit in the middle of whatever the program was doing. Elsewhere it does nothing.
#pragma once

#include <SDL.h>

namespace platform {

// Starts watching the window's X connection, once the window is made.
void WatchXDisplay(SDL_Window* window);
// Whether the X connection is gone: nothing more may be asked of the display.
bool XDisplayLost();

}  // namespace platform
