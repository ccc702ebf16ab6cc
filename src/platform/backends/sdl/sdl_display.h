// The window that shows the screen, full screen or a window, as the shown picture has it
// (platform/surface/shown_picture.h: the 4:3 box, scaled up by whole factors, then filtered).
// Both scaling steps are done at once, by the processor, into the window's own surface, and
// only for the rows of the page that changed since the last frame; only those rows of the
// window are sent to the display (on X; elsewhere a texture of the box's size takes them, and
// the renderer only puts it in place). A software renderer scaling the page (the usual case on
// small and virtual machines) would cost far more for the same picture.
#pragma once

#include <SDL.h>

#include "platform/surface/box_rows.h"
#include "platform/surface/screen.h"
#include "platform/surface/shown_picture.h"

#include <array>
#include <chrono>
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
  // In full screen, asks for the focus back and takes the keyboard (another window took them).
  void Reclaim();
  // Whether the window has the focus, shown and not minimised.
  bool HasTheFocus() const;
  // In full screen with the focus, takes the keyboard if the window does not hold it (another
  // client held it when the focus came); false while another client still holds it.
  bool KeepTheKeyboard();
  // Keeps a window that was made too small at the smallest size.
  void KeepTheMinimumSize();
  // Brings the window to the front (another start of the program asked for it).
  void Raise();
  Uint32 WindowId() const { return SDL_GetWindowID(window_); }

  // Shows the screen as it is now; false when that is what the window already shows.
  bool Present();
  // When the last frame was handed to the display (the call that sends it began).
  std::chrono::steady_clock::time_point SentAt() const { return sentAt_; }
  // The window must be drawn whole again at the next present (its size or place changed).
  void Damaged() { damaged_ = true; }
  // What the window showed is gone (it was uncovered, shown or restored): the next present
  // sends the whole picture again, which the window's surface or texture still holds.
  void Exposed() { exposed_ = true; }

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
  // Where rows of the box are drawn: pixels is box row firstRow's first pixel.
  struct BoxPixels {
    uint8_t* pixels;
    int pitch;
    Uint32 format;
    int firstRow;
  };
  // Draws rows [top, bottom) of the box from the page.
  void DrawBoxRows(const BoxPixels& into, int top, int bottom);
  // Full screen where no window manager gives it (a bare X server): the window itself covers
  // the screen, without its border, and goes back to where it was.
  void CoverTheScreen(bool on);
  // Tells the first failure to show the screen, with SDL's reason; false.
  bool Failed();
  void ScaledRow(int pageRow, std::vector<uint32_t>& row, int& rowIs);
  // Row y of the screen as it is now, as colour numbers two a byte, the left one in the low
  // half; and the sum that stands for it.
  static void ShownRow(int y, uint8_t* packed);
  static std::size_t RowSum(const uint8_t* packed);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // where the window has no surface of its own to draw in
  SDL_Texture* texture_ = nullptr;    // the box, for the renderer
  // Each row of the screen as the window shows it, as the sum of its colour numbers (RowSum):
  // rows whose sums differ differ, and rows whose sums agree are taken to be alike, the sum
  // being one of 2^64 values (a copy of the rows would take 112 kB).
  std::array<std::size_t, ScreenHeight> shownSums_{};
  bool damaged_ = true;
  bool exposed_ = false;
  std::chrono::steady_clock::time_point sentAt_;
  SDL_Surface* surface_ = nullptr;  // the window's surface the shown picture was made for
  SDL_Surface* blackSurface_ = nullptr;  // a new surface cleared black in a window shown black
  ShownPicture picture_;
  AcrossTheBox across_;                     // the box's columns, as the sharp step samples them
  std::vector<SharpSample> down_;           // and its rows
  std::vector<uint32_t> rowA_, rowB_, blended_;  // page rows scaled across; a row of the box
  int rowAIs_ = -1, rowBIs_ = -1;                // the page rows in rowA_ and rowB_
  bool fullScreen_ = false;
  bool covering_ = false;   // covering the screen itself
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before it did
  bool pointerKnown_ = false;  // where the hidden pointer was first seen
  int pointerX_ = 0, pointerY_ = 0;
  bool failureTold_ = false;  // a failing display is told once, not every frame
};

}  // namespace platform
