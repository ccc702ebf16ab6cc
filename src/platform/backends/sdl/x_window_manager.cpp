/*
 * Settles with Xlib directly what SDL leaves open about a window: who manages it, its hints and
 * background, its mapping and the keyboard. Each function first gets the X display and window from
 * XWindowOf and, without them, returns a fixed answer and touches nothing. PrepareXWindow has to
 * run before MapXWindow for its hints and background to count at the first showing.
 */
#include "platform/backends/sdl/x_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "platform/backends/sdl/x_window_of.h"

namespace platform {

bool HasWindowManager(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!XWindowOf(window, display, xWindow)) return true;
  // A window manager that follows the desktop standards announces itself on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A missing property still gives Success, with type None and no items, so the type and count
  // decide.
  const bool announced = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &after, &data) == Success &&
                         type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return announced;
}

bool PrepareXWindow(SDL_Window* window, int minimumWidth, int minimumHeight) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!XWindowOf(window, display, xWindow)) return false;
  XSizeHints hints{};
  hints.flags = USPosition | PMinSize;
  SDL_GetWindowPosition(window, &hints.x, &hints.y);
  hints.min_width = minimumWidth;
  hints.min_height = minimumHeight;
  XSetWMNormalHints(display, xWindow, &hints);
  XSetWindowBackground(display, xWindow, BlackPixel(display, DefaultScreen(display)));
  return true;
}

bool MapXWindow(SDL_Window* window, int patienceMs) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!XWindowOf(window, display, xWindow)) return false;
  auto mapNotify = [](Display*, XEvent* event, XPointer w) {
    return event->type == MapNotify && event->xmap.window == *reinterpret_cast<Window*>(w) ? True : False;
  };
  using Clock = std::chrono::steady_clock;
  const auto giveUp = Clock::now() + std::chrono::milliseconds(patienceMs);
  auto askAgain = Clock::now();
  Window watched = xWindow;
  for (;;) {
    const auto now = Clock::now();
    if (now >= askAgain) {
      XMapRaised(display, xWindow);
      askAgain = now + std::chrono::milliseconds(250);
    }
    XEvent event;
    // When nothing matches, this call also flushes Xlib's output, so the map request is sent
    // before the poll below sleeps.
    if (XCheckIfEvent(display, &event, mapNotify, reinterpret_cast<XPointer>(&watched)) == True) {
      XPutBackEvent(display, &event);
      return true;
    }
    // Tested after the queue, so even a patience of 0 gets one request and one look.
    if (now >= giveUp) return false;
    // Until the server says more, the next request or the end of the patience.
    const auto wait = std::min(askAgain, giveUp) - now;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // The cast drops the fraction of a millisecond: 0.4 ms left would poll for 0 and spin, and the
    // added 1 makes it sleep.
    poll(&connection, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
  }
}

bool HoldXKeyboard(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = None;
  if (!XWindowOf(window, display, xWindow)) return true;
  return XGrabKeyboard(display, xWindow, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
}

}  // namespace platform
