// Whether a window manager looks after the window's X display. Without one (a bare X server,
// as a kiosk started with xinit has) nobody honours a request for full screen: the window has
// to cover the screen itself. Elsewhere (Wayland) the compositor always does.
#pragma once

#include <SDL.h>

namespace platform {

bool HasWindowManager(SDL_Window* window);

}  // namespace platform
