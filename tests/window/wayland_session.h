// A Wayland desktop of a test's own: sway nested in an Xvfb of its own (sway's x11 backend,
// drawn with pixman), run as an ordinary user as a desktop session is, with the programs on it
// started as that user. Keys typed into the Xvfb reach sway as its keyboard's; sway's own
// shortcuts write down that they fired.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/png_image.h"
#include "support/process.h"
#include "support/unix_socket.h"
#include "x_session.h"

struct SwayOptions {
  int width = 1280, height = 960;  // the output, in pixels
  int scale = 1;                   // the output's scale: its logical size is width / scale
  bool keyboard = true;            // false: the seat has a touch screen and a pointer only
  bool activationFocuses = true;   // a window that asks to be activated gets the focus
  bool seat = true;  // false: programs meet a compositor without any seat (see SeatlessProxy)
};

// A Wayland display in front of another that is the same but for its seat: the programs that
// connect to it never hear of any wl_seat. It forwards every message and file descriptor as it
// comes, both ways, and leaves out only the registry's announcements of a seat.
class SeatlessProxy {
 public:
  // Listens at path (a socket of its own) for clients of the display at compositorPath.
  SeatlessProxy(const std::filesystem::path& path, const std::filesystem::path& compositorPath);
  ~SeatlessProxy();
  SeatlessProxy(const SeatlessProxy&) = delete;
  SeatlessProxy& operator=(const SeatlessProxy&) = delete;

 private:
  void Run();
  sockaddr_un compositor_;  // where the display listens
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

class NestedSway {
 public:
  // Starts Xvfb and sway on it; throws std::runtime_error when either does not come up.
  explicit NestedSway(SwayOptions options = {});
  ~NestedSway();
  NestedSway(const NestedSway&) = delete;
  NestedSway& operator=(const NestedSway&) = delete;

  const std::string& Name() const { return programsDisplay_; }  // WAYLAND_DISPLAY for programs
  const std::filesystem::path& RuntimeFolder() const { return runtime_; }
  // A folder the session's user owns, for a program's working folder and files.
  const std::filesystem::path& Folder() const { return home_; }
  VirtualDesktop& Outer() { return *outer_; }  // the X server sway shows in

  // The command line run as the session's user (through setpriv when the tests run as root).
  std::vector<std::string> AsUser(std::vector<std::string> argv) const;
  // The environment of a program the session starts: its Wayland display and runtime folder,
  // no X display, then the changes given ("NAME=value", or "NAME" to remove one).
  std::vector<std::string> Environment(const std::vector<std::string>& changes) const;

  // Types keys with xdotool into the Xvfb, where sway takes them from.
  void Key(const std::string& keys);
  // The output as the compositor shows it, in pixels (grim).
  PngImage Capture();
  // Runs a sway command through swaymsg; true when sway did it.
  bool Command(const std::string& command);
  // Whether sway's focus is on the window of that app id.
  bool Focused(const std::string& appId);
  // The size sway gives the window of that app id, with its borders (0 x 0 for none).
  std::pair<int, int> SizeOf(const std::string& appId);
  // The desktop's shortcuts sway took so far ("alt+Tab", "super", "super+d", "alt+F4",
  // "super+F12"), each time one fired, in no particular order.
  std::vector<std::string> ShortcutsTaken() const;

 private:
  std::unique_ptr<VirtualDesktop> outer_;
  std::unique_ptr<RunningProgram> sway_;
  std::unique_ptr<SeatlessProxy> seatless_;
  std::filesystem::path root_, home_, runtime_, shortcuts_;
  std::string name_, ipc_;     // sway's own display and its command socket
  std::string programsDisplay_;  // sway's, or the seatless proxy's
  std::vector<std::string> ToolEnvironment() const;  // grim's and swaymsg's: sway's own display
  std::string Tree();  // sway's tree of outputs, workspaces and windows, as JSON
};
