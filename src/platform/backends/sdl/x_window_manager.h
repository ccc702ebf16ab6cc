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

// Shows an X window and waits until the server has mapped it, asking again every quarter of a
// second (a window manager that is only starting may let a first request go), for patienceMs
// at most. True once it is mapped; false when it is not an X window or the patience ran out.
// The map's event stays for SDL, which then finds the window shown without waiting itself.
bool MapXWindow(SDL_Window* window, int patienceMs);

// Whether an X window holds the keyboard now, taking it as SDL's keyboard grab does where nobody
// else holds it (SDL asks once, as the window gets the focus, and does not hear the answer).
// True where the window is not an X window: a Wayland compositor keeps the grab itself.
bool HoldXKeyboard(SDL_Window* window);

}  // namespace platform
