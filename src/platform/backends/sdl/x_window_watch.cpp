#include "platform/backends/sdl/x_window_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

#include "platform/backends/sdl/x_window_of.h"

namespace platform {
namespace {

Window watched = 0;
std::atomic<bool> gone{false};
int (*earlierHandler)(Display*, XErrorEvent*) = nullptr;

// A request on the destroyed window fails; once it is gone every such failure is expected
// (SDL draws to it and destroys it again on the way out). Other errors are for the handler
// before (SDL's, which reports them and ends the process).
int OnXError(Display* display, XErrorEvent* error) {
  if (error->resourceid == watched || gone) {
    gone = true;
    return 0;
  }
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

void WatchXWindow(SDL_Window* window) {
  Display* display = nullptr;
  if (!XWindowOf(window, display, watched)) return;
  earlierHandler = XSetErrorHandler(OnXError);
  SDL_SetEventFilter(TakeOnlyTheDestruction, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool XWindowGone() { return gone; }

}  // namespace platform
