// A desktop of a test's own: an Xvfb server on a free display, the program running on it, and
// what a person at it does and sees (keys through xdotool, the close button, the screen).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "support/process.h"

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

class VirtualDesktop {
 public:
  // Starts Xvfb with a screen of width x height; throws std::runtime_error when it cannot.
  VirtualDesktop(int width = 1024, int height = 768);
  ~VirtualDesktop();
  VirtualDesktop(const VirtualDesktop&) = delete;
  VirtualDesktop& operator=(const VirtualDesktop&) = delete;

  const std::string& Name() const { return name_; }  // ":N"

  // The X server goes away (as when a kiosk's session ends), with the window manager; nothing
  // else of the desktop may be used after.
  void StopServer();

  // Starts a window manager (openbox), as a desktop has; waits until it manages the screen.
  void StartWindowManager();

  // The whole screen as it is now.
  PngImage Capture();
  // The top-level window of that title, once it is mapped.
  std::optional<unsigned long> FindWindow(const std::string& title);
  WindowPlace PlaceOf(unsigned long window);
  // The class part of a window's WM_CLASS, which desktops match to a desktop entry's
  // StartupWMClass; "" without one.
  std::string ClassOf(unsigned long window);
  // What the window manager does for the close button: asks the window to close.
  void RequestClose(unsigned long window);
  // Destroys the window as another program would (xdotool windowclose).
  void Destroy(unsigned long window);
  // Types keys with xdotool ("q", "Next", "ctrl+Pause", ...); throws when xdotool fails.
  void Key(const std::string& keys);
  // Moves the pointer to a point of the screen, with xdotool.
  void MovePointer(int x, int y);
  // Moves the pointer to a point of the screen and clicks its first button, with xdotool.
  void Click(int x, int y);
  // Presses the first button at one point, moves the pointer to another and lets go there.
  void Drag(int fromX, int fromY, int toX, int toY);
  // Resizes a window with xdotool.
  void Resize(unsigned long window, int width, int height);

  // The window manager's state of a client window: the names in its _NET_WM_STATE
  // ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN", ...).
  std::vector<std::string> WindowState(unsigned long window);
  // The client window the window manager says is active (_NET_ACTIVE_WINDOW), 0 for none.
  unsigned long ActiveWindow();
  // Whether some client holds the keyboard: a grab of our own on the root window fails. (A
  // grab that succeeds is given back at once.)
  bool KeyboardHeldByAnother();
  // Holds the keyboard (a grab on the root window), as a desktop does while it handles a
  // shortcut, until let go of; false when another client holds it. KeyboardHeldByAnother gives
  // the test's own hold back.
  bool HoldTheKeyboard();
  void LetGoOfTheKeyboard();
  // A small window of the test's own pops up and asks for the focus, as a message box does.
  unsigned long PopUp();

 private:
  std::unique_ptr<RunningProgram> server_;
  std::unique_ptr<RunningProgram> windowManager_;
  std::string name_;
  void* display_ = nullptr;  // the test's own X connection
};

