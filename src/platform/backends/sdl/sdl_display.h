// The window that shows the screen, full screen or a window, as the shown picture has it
// (platform/surface/shown_picture.h: the 4:3 box, scaled up by whole factors, then filtered).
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
  bool FullScreen() const { return fullScreen_; }
  // In full screen, takes the focus and the keyboard back (another window took them).
  void Reclaim();
  // Keeps a window that was made too small at the smallest size.
  void KeepTheMinimumSize();
  // Brings the window to the front (another start of the program asked for it).
  void Raise();
  Uint32 WindowId() const { return SDL_GetWindowID(window_); }

  // Shows the screen as it is now.
  void Present();

  // The smallest window.
  static constexpr int MinimumWidth = 640, MinimumHeight = 480;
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
  SDL_Texture* texture_ = nullptr;    // the page, one texel a pixel
  SDL_Texture* prescaled_ = nullptr;  // the page scaled up by whole factors
  SDL_Point factors_{0, 0};           // those of prescaled_
  std::vector<uint32_t> pixels_;
  bool fullScreen_ = false;
  bool pointerKnown_ = false;  // where the hidden pointer was first seen
  int pointerX_ = 0, pointerY_ = 0;
  bool failureTold_ = false;  // a failing display is told once, not every frame
};

}  // namespace platform
