#include "platform/backends/sdl/sdl_display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/surface/screen.h"
#include "platform/surface/text_cursor.h"

namespace platform {
namespace {

// The monitor's picture: 640 x 350 pixels on a 4:3 screen.
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

}  // namespace

SDL_Rect SdlDisplay::PictureRect(int w, int h) {
  // The largest 4:3 picture that fits, centred.
  int pw = w, ph = w * PictureHeight / PictureWidth;
  if (ph > h) {
    ph = h;
    pw = h * PictureWidth / PictureHeight;
  }
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

bool SdlDisplay::PagePoint(int windowX, int windowY, int& pageX, int& pageY) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const SDL_Rect where = PictureRect(w, h);
  if (where.w <= 0 || where.h <= 0 || windowX < where.x || windowY < where.y || windowX >= where.x + where.w ||
      windowY >= where.y + where.h)
    return false;
  pageX = (windowX - where.x) * ScreenWidth / where.w;
  pageY = (windowY - where.y) * ScreenHeight / where.h;
  return true;
}

void SdlDisplay::PointerMoved(int windowX, int windowY) {
  // On the desktop, whatever the window does.
  int desktopX = 0, desktopY = 0;
  SDL_GetWindowPosition(window_, &desktopX, &desktopY);
  desktopX += windowX;
  desktopY += windowY;
  if (!pointerKnown_) {
    pointerKnown_ = true;
    pointerX_ = desktopX;
    pointerY_ = desktopY;
    return;
  }
  if (std::abs(desktopX - pointerX_) + std::abs(desktopY - pointerY_) < 3) return;
  SDL_ShowCursor(SDL_ENABLE);
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);  // no more need to hear of it
}

bool SdlDisplay::Open(bool fullScreen) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A window of one and a half times the monitor's picture where the desktop has room.
  int w = PictureWidth * 3 / 2, h = PictureHeight * 3 / 2;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h)) {
    w = PictureWidth;
    h = PictureHeight;
  }
  window_ = SDL_CreateWindow("abc-corner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    Close();
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               ScreenWidth, ScreenHeight);
  if (texture_ == nullptr) {
    Close();
    return false;
  }
  pixels_.assign(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);
  SetFullScreen(fullScreen);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  return true;
}

void SdlDisplay::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlDisplay::SetFullScreen(bool on) {
  fullScreen_ = on;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  // Hidden, the pointer shows again once it moves.
  SDL_EventState(SDL_MOUSEMOTION, on ? SDL_ENABLE : SDL_IGNORE);
  pointerKnown_ = false;
}

void SdlDisplay::Present() {
  if (window_ == nullptr) return;
  RenderScreen(pixels_.data());
  if (CurrentDisplayMode() == DisplayMode::Text) DrawTextCursor(pixels_.data());
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect where = PictureRect(w, h);
  if (SDL_UpdateTexture(texture_, nullptr, pixels_.data(), ScreenWidth * static_cast<int>(sizeof(uint32_t))) != 0 ||
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer_) != 0 ||
      SDL_RenderCopy(renderer_, texture_, nullptr, &where) != 0) {
    if (!failureTold_) std::fprintf(stderr, "abc-corner: the screen cannot be shown: %s\n", SDL_GetError());
    failureTold_ = true;
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
