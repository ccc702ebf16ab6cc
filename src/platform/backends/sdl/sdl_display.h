// The window that shows the screen: the 640 x 350 screen as the 4:3 monitor showed it (each
// pixel 1 wide and 480/350 tall), centred and letterboxed, sharp at any size; full screen or
// a window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class SdlDisplay {
 public:
  // Opens the window (SDL video must be up). False with SDL's reason when it cannot.
  bool Open(bool fullScreen);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Full screen on or off; in full screen the keyboard is grabbed, so that the desktop's
  // shortcuts stay out of the program.
  void SetFullScreen(bool on);
  void ToggleFullScreen() { SetFullScreen(!fullScreen_); }
  Uint32 WindowId() const { return SDL_GetWindowID(window_); }

  // Shows the screen as it is now.
  void Present();

  // Where the 640 x 350 screen goes in an output of w x h pixels.
  static SDL_Rect PictureRect(int w, int h);
  // The point of the page under a point of the window (in the window's coordinates), through
  // the same letterbox as the picture; false off the picture.
  bool PagePoint(int windowX, int windowY, int& pageX, int& pageY) const;
  // The window's size in its own coordinates (those of pointer events).
  void WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
  // In full screen the pointer is hidden until it moves. The window hears of the pointer as
  // it comes or changes size too, so only a move on the desktop away from where the pointer
  // was first seen counts.
  void PointerMoved(int windowX, int windowY);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> pixels_;
  bool fullScreen_ = false;
  bool pointerKnown_ = false;  // where the hidden pointer was first seen
  int pointerX_ = 0, pointerY_ = 0;
  bool failureTold_ = false;  // a failing display is told once, not every frame
};

}  // namespace platform
