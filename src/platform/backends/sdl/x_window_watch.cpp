#include "platform/backends/sdl/x_window_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

#include "platform/backends/sdl/x_window_of.h"

namespace platform {
namespace {

Window watched = 0;
std::atomic<bool> gone{false};
int (*earlierHandler)(Display*, XErrorEvent*) = nullptr;

// A request on the destroyed window fails; once it is gone every such failure is expected
// (SDL draws to it and destroys it again on the way out). So is a wakeup that finds its window
// destroyed: SDL wakes a wait for events by sending an event to the window waited on, over a
// connection of its own, and the server may take the window's destruction on the main
// connection first (the error box, closed by the very click that woke its wait); the wait is
// over anyway. Other errors are for Xlib's own handler, which reports them and ends the process.
int OnXError(Display* display, XErrorEvent* error) {
  if (watched != 0 && (error->resourceid == watched || gone)) {
    gone = true;
    return 0;
  }
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return earlierHandler != nullptr ? earlierHandler(display, error) : 0;
}

// Only the window's destruction is taken among the system's own events; the rest are dropped
// before they reach the queue, so they wake nobody.
int TakeOnlyTheDestruction(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message != nullptr && message->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = message->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched) gone = true;
  }
  return gone ? 1 : 0;
}

}  // namespace

void TakeXErrors() { earlierHandler = XSetErrorHandler(OnXError); }

void WatchXWindow(SDL_Window* window) {
  Display* display = nullptr;
  if (!XWindowOf(window, display, watched)) return;
  SDL_SetEventFilter(TakeOnlyTheDestruction, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool XWindowGone() { return gone; }

}  // namespace platform
