// Whether a window manager looks after the window's X display. Without one (a bare X server,
// as a kiosk started with xinit has) nobody honours a request for full screen: the window has
// to cover the screen itself. Elsewhere (Wayland) the compositor always does.
#pragma once

#include <SDL.h>

namespace platform {

bool HasWindowManager(SDL_Window* window);

// Before an X window first shows: tells the window manager its smallest size in the window's
// size hints (with the place SDL asked for it), without waiting on the server; and makes the
// server paint the window black wherever it has nothing else to show (before the first frame,
// where uncovered), rather than leave there whatever the screen showed. False, doing nothing,
// when the window is not an X window.
bool PrepareXWindow(SDL_Window* window, int minimumWidth, int minimumHeight);

}  // namespace platform
