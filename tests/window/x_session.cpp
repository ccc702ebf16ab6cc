/*
 * Runs a private Xvfb screen for a test, acts on it as a user would and reads back what it shows.
 * The constructor learns the display number through a pipe and opens one Xlib connection, which
 * the queries, grabs and windows made here share. Keys, pointer moves, resizing and forced closing
 * go through separate xdotool processes, which find the same screen by its display name.
 * WindowState and ActiveWindow read properties that a window manager writes, so they depend on
 * StartWindowManager having run. Shutdown goes from window manager to connection to server.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/harness.h"

extern char** environ;

namespace {

// The header keeps the connection as a void pointer, so that its users need no Xlib headers; this
// turns it back.
Display* X(void* display) { return static_cast<Display*>(display); }

// Windows come and go while the tests look at them (a program that exits takes its window with
// it between two requests), so a request about a window that is gone fails quietly: the
// caller sees its failed result. Other errors are told, and the test goes on.
int WindowsMayVanish(Display*, XErrorEvent* error) {
  // BadMatch belongs here too: XSetInputFocus, for one, raises it when its window is not viewable
  // at that moment.
  if (error->error_code != BadWindow && error->error_code != BadDrawable && error->error_code != BadMatch)
    std::fprintf(stderr, "X error %d (request %d)\n", error->error_code, error->request_code);
  // Xlib ignores the value, but returning at all matters: its default handler ends the process.
  return 0;
}

// Runs a command to its end with DISPLAY set; true when it exited with 0.
bool RunOnDisplay(const std::string& display, const std::vector<std::string>& argv) {
  RunResult run = RunCommand(argv, std::filesystem::current_path(), {"DISPLAY=" + display});
  return run.status == 0;
}

}  // namespace

// A throw in here skips the destructor, but members already built, such as server_, are still
// destroyed.
VirtualDesktop::VirtualDesktop(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to Xvfb
  // The descriptor travels as a number on the command line: if the pipe is 5 and 6, Xvfb is told
  // "6" and must inherit it under that number.
  const std::string fd = std::to_string(ready[1]);
  // 1024 by 768 gives "1024x768x24"; Capture relies on the depth of 24 when it splits pixels into
  // bytes.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = std::make_unique<RunningProgram>(
      std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-br"},
      std::filesystem::current_path(), EnvironmentWith({}));
  // With this copy left open, read would never see end of file if Xvfb died, and the loop would
  // sit out its timeout.
  close(ready[1]);
  // Xvfb writes its display number once it is ready for clients.
  std::string number;
  pollfd p{ready[0], POLLIN, 0};
  // The number may arrive in pieces, so reading goes on up to the newline. The 30 seconds apply to
  // each wait, not to the whole loop.
  while (number.find('\n') == std::string::npos && poll(&p, 1, 30000) > 0) {
    char buffer[16];
    ssize_t n = read(ready[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(ready[0]);
  // Timeout, early exit and failed read all end up here, as a line that was never finished.
  if (number.find('\n') == std::string::npos) {
    throw std::runtime_error("Xvfb did not start: " + server_->Errors());
  }
  // "99\n" becomes ":99".
  name_ = ":" + number.substr(0, number.find('\n'));
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to Xvfb " + name_);
  // The handler holds for the whole process, not just for this connection.
  XSetErrorHandler(WindowsMayVanish);
}

VirtualDesktop::~VirtualDesktop() {
  windowManager_.reset();
  // The connection closes while the server still runs: XCloseDisplay talks to it, and Xlib ends
  // the process when a server is lost.
  if (display_ != nullptr) XCloseDisplay(X(display_));
  if (server_) {
    server_->Signal(SIGTERM);
    server_->WaitForExit(std::chrono::seconds(10));  // past that, killed as it goes
  }
}

void VirtualDesktop::StopServer() {
  windowManager_.reset();
  if (display_ != nullptr) XCloseDisplay(X(display_));
  // Keeps the destructor from closing the connection a second time.
  display_ = nullptr;
  if (server_) {
    server_->Signal(SIGTERM);
    server_->WaitForExit(std::chrono::seconds(10));
  }
  server_.reset();
}

PngImage VirtualDesktop::Capture() {
  Display* d = X(display_);
  Window root = DefaultRootWindow(d);
  XWindowAttributes attributes;
  XGetWindowAttributes(d, root, &attributes);
  // An image of the root window includes the visible windows on it, but not the pointer.
  XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot capture the screen");
  PngImage shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7; the casts drop the higher bits,
      // so 0x336699 gives 0x33, 0x66, 0x99.
      shot.pixels[static_cast<std::size_t>(y) * shot.width + x] = {static_cast<uint8_t>(p >> 16),
                                                                    static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
    }
  XDestroyImage(image);
  return shot;
}

namespace {

// A viewable window of that title at or under the given one (a window manager puts each
// client window inside a frame of its own).
std::optional<unsigned long> FindUnder(Display* d, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(d, window, &name) != 0 && name != nullptr) {
    const bool named = title == name;
    XFree(name);
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped. A window with the right title that
    // fails this does not end the search; its children are still tried.
    if (named && XGetWindowAttributes(d, window, &attributes) != 0 && attributes.map_state == IsViewable)
      return window;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // A window that vanished during the walk counts as not found, and the caller goes on with its
  // siblings.
  if (XQueryTree(d, window, &root, &parent, &children, &count) == 0) return {};
  std::optional<unsigned long> found;
  // Children come in stacking order from the bottom, so of two matching siblings the lower one is
  // returned.
  for (unsigned i = 0; i < count && !found; ++i) found = FindUnder(d, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

std::optional<unsigned long> VirtualDesktop::FindWindow(const std::string& title) {
  return FindUnder(X(display_), DefaultRootWindow(X(display_)), title);
}

std::string VirtualDesktop::ClassOf(unsigned long window) {
  XClassHint hint{};
  if (XGetClassHint(X(display_), window, &hint) == 0) return {};
  std::string name = hint.res_class != nullptr ? hint.res_class : "";
  // Both strings belong to the caller; the class was copied above, before being freed.
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return name;
}

void VirtualDesktop::StartWindowManager() {
  windowManager_ = std::make_unique<RunningProgram>(std::vector<std::string>{"/usr/bin/openbox"},
                                                    std::filesystem::current_path(),
                                                    EnvironmentWith({"DISPLAY=" + name_}));
  // A window manager that follows the desktop standards announces itself on the root window.
  Display* d = X(display_);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const bool up = WaitUntil(
      [&] {
        // Fresh on each try: items stays 0 until the property exists with type WINDOW.
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data);
        if (data != nullptr) XFree(data);
        return items == 1;
      },
      std::chrono::seconds(60));
  if (!up) throw std::runtime_error("the window manager did not start: " + windowManager_->Errors());
  // Openbox announces itself before it manages windows, and a window mapped in between is
  // neither managed nor shown. The screen is managed once a window of the desktop's own is taken
  // into a frame; its map is asked for again until then.
  const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  // Must precede the first map, or the reparenting could happen unreported.
  XSelectInput(d, probe, StructureNotifyMask);
  const bool managed = WaitUntil(
      [&] {
        XMapWindow(d, probe);
        // Brings in events the server has already sent; a reparenting that comes later is found on
        // the next try.
        XSync(d, False);
        XEvent event;
        return XCheckTypedWindowEvent(d, probe, ReparentNotify, &event) == True;
      },
      std::chrono::seconds(60));
  XDestroyWindow(d, probe);
  // Waits for the destruction to be processed, so that its events are already queued for the loop
  // below. This happens before the failure check, so the probe goes either way.
  XSync(d, False);
  XEvent event;
  while (XCheckWindowEvent(d, probe, StructureNotifyMask, &event) == True) {
  }  // nothing of the probe stays queued
  if (!managed) throw std::runtime_error("the window manager never took a window: " + windowManager_->Errors());
}

WindowPlace VirtualDesktop::PlaceOf(unsigned long window) {
  Display* d = X(display_);
  XWindowAttributes attributes;
  XGetWindowAttributes(d, window, &attributes);
  int x = 0, y = 0;
  Window child;
  // The attributes give a position relative to the parent, which may be a frame. A client at (1,
  // 20) inside a borderless frame at (100, 100) comes out as (101, 120).
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

void VirtualDesktop::RequestClose(unsigned long window) {
  Display* d = X(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(d, window, False, NoEventMask, &event);
  // Sends the request without waiting for the program to react; callers have to watch for the
  // window to go.
  XFlush(d);
}

void VirtualDesktop::Destroy(unsigned long window) {
  if (!RunOnDisplay(name_, {"/usr/bin/xdotool", "windowclose", std::to_string(window)}))
    throw std::runtime_error("xdotool windowclose failed");
}

void VirtualDesktop::Key(const std::string& keys) {
  // The whole string is one xdotool argument, so it names one key or combination. No window is
  // named, so the key goes wherever the focus is.
  if (!RunOnDisplay(name_, {"/usr/bin/xdotool", "key", keys})) throw std::runtime_error("xdotool key " + keys + " failed");
}

void VirtualDesktop::MovePointer(int x, int y) {
  if (!RunOnDisplay(name_, {"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y)}))
    throw std::runtime_error("xdotool mousemove failed");
}

void VirtualDesktop::Click(int x, int y) {
  if (!RunOnDisplay(name_, {"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}))
    throw std::runtime_error("xdotool mousemove ... click 1 failed");
}

void VirtualDesktop::Drag(int fromX, int fromY, int toX, int toY) {
  // One xdotool run holds the button throughout, with a stop halfway so that motion is seen
  // between the ends: (10, 10) to (110, 50) passes (60, 30).
  if (!RunOnDisplay(name_, {"/usr/bin/xdotool", "mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown",
                            "1", "mousemove", std::to_string((fromX + toX) / 2), std::to_string((fromY + toY) / 2),
                            "mousemove", std::to_string(toX), std::to_string(toY), "mouseup", "1"}))
    throw std::runtime_error("xdotool drag failed");
}

void VirtualDesktop::Resize(unsigned long window, int width, int height) {
  if (!RunOnDisplay(name_, {"/usr/bin/xdotool", "windowsize", std::to_string(window), std::to_string(width),
                            std::to_string(height)}))
    throw std::runtime_error("xdotool windowsize failed");
}

std::vector<std::string> VirtualDesktop::WindowState(unsigned long window) {
  Display* d = X(display_);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::string> names;
  // The length counts 32-bit units, so up to 64 atoms are read.
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &items, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands out format 32 items as longs, even where those have 64 bits, which matches Atom.
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < items; ++i) {
      char* name = XGetAtomName(d, atoms[i]);
      if (name != nullptr) {
        names.emplace_back(name);
        XFree(name);
      }
    }
  }
  if (data != nullptr) XFree(data);
  return names;
}

unsigned long VirtualDesktop::ActiveWindow() {
  Display* d = X(display_);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long active = 0;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
      data != nullptr && items == 1)
    active = *reinterpret_cast<const Window*>(data);
  if (data != nullptr) XFree(data);
  return active;
}

bool VirtualDesktop::KeyboardHeldByAnother() {
  Display* d = X(display_);
  const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
  // Makes sure the release has reached the server before another client, such as xdotool, types.
  XSync(d, False);
  // Other failures, such as a frozen keyboard, do not count as held.
  return result == AlreadyGrabbed;
}

bool VirtualDesktop::HoldTheKeyboard() {
  Display* d = X(display_);
  return XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
}

void VirtualDesktop::LetGoOfTheKeyboard() {
  Display* d = X(display_);
  XUngrabKeyboard(d, CurrentTime);
  XSync(d, False);
}

unsigned long VirtualDesktop::PopUp() {
  Display* d = X(display_);
  const Window root = DefaultRootWindow(d);
  const Window popup = XCreateSimpleWindow(d, root, 100, 100, 240, 80, 1, BlackPixel(d, 0), WhitePixel(d, 0));
  XStoreName(d, popup, "popup");
  XSelectInput(d, popup, KeyPressMask | FocusChangeMask);
  XMapRaised(d, popup);
  XSync(d, False);
  // Focus can only be set on a viewable window, and a window manager may delay the mapping.
  WaitUntil(
      [&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(d, popup, &attributes) != 0 && attributes.map_state == IsViewable;
      },
      std::chrono::seconds(10));
  // Asks the window manager to make it the active window, as a new application window does.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = popup;
  event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // from an application
  event.xclient.data.l[1] = CurrentTime;
  // Goes to the root window with the substructure masks, which is where a window manager listens
  // for such requests.
  XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Also sets the focus directly, which does not depend on a window manager acting on the message.
  XSetInputFocus(d, popup, RevertToParent, CurrentTime);
  XSync(d, False);
  return popup;
}

