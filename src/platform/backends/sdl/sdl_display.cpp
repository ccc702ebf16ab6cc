#include "platform/backends/sdl/sdl_display.h"

#include "platform/backends/sdl/x_window_watch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/surface/screen.h"
#include "platform/surface/shown_picture.h"
#include "platform/surface/text_cursor.h"

namespace platform {
namespace {

// The monitor's picture at one pixel a pixel: 640 x 350 pixels shown 4:3.
constexpr int MonitorWidth = 640, MonitorHeight = 480;

}  // namespace

bool SdlDisplay::PagePoint(int windowX, int windowY, int& pageX, int& pageY) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return PagePointAt(ShowScreenIn(w, h), windowX, windowY, pageX, pageY);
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
  // In full screen the keyboard stays with the program: Alt+Tab does not minimise it.
  SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A window of one and a half times the monitor's picture where the desktop has room.
  int w = MonitorWidth * 3 / 2, h = MonitorHeight * 3 / 2;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h)) {
    w = MonitorWidth;
    h = MonitorHeight;
  }
  window_ = SDL_CreateWindow("ABC Corner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, MinimumWidth, MinimumHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ == nullptr) {
    Close();
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               ScreenWidth, ScreenHeight);
  if (texture_ == nullptr || SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) != 0) {
    Close();
    return false;
  }
  pixels_.assign(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);
  SetFullScreen(fullScreen);
  WatchXWindow(window_);
  SDL_ShowWindow(window_);
  // On Wayland the smallest size reaches the compositor only once the window is shown.
  SDL_SetWindowMinimumSize(window_, MinimumWidth, MinimumHeight);
  SDL_RaiseWindow(window_);
  return true;
}

void SdlDisplay::Close() {
  if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  prescaled_ = nullptr;
  factors_ = {0, 0};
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

void SdlDisplay::Reclaim() {
  if (!fullScreen_ || window_ == nullptr) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
  // Grabbing again takes the keyboard back from whoever holds it now.
  SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
  SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
}

void SdlDisplay::KeepTheMinimumSize() {
  if (window_ == nullptr || fullScreen_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w < MinimumWidth || h < MinimumHeight)
    SDL_SetWindowSize(window_, std::max(w, MinimumWidth), std::max(h, MinimumHeight));
}

void SdlDisplay::Raise() {
  if (window_ == nullptr) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

// The page scaled up by whole factors, in a texture of its own that is filtered linearly.
static SDL_Texture* Prescaled(SDL_Renderer* renderer, SDL_Point factors) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                           ScreenWidth * factors.x, ScreenHeight * factors.y);
  if (texture != nullptr && SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

void SdlDisplay::Present() {
  if (window_ == nullptr) return;
  RenderScreen(pixels_.data());
  if (CurrentDisplayMode() == DisplayMode::Text) DrawTextCursor(pixels_.data());
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const ShownPicture shown = ShowScreenIn(w, h);
  const SDL_Rect where{shown.box.x, shown.box.y, shown.box.width, shown.box.height};
  const SDL_Point factors{shown.prescaleX, shown.prescaleY};
  if (factors.x != factors_.x || factors.y != factors_.y) {
    if (prescaled_ != nullptr) SDL_DestroyTexture(prescaled_);
    prescaled_ = Prescaled(renderer_, factors);
    factors_ = prescaled_ != nullptr ? factors : SDL_Point{0, 0};
  }
  if (prescaled_ == nullptr ||
      SDL_UpdateTexture(texture_, nullptr, pixels_.data(), ScreenWidth * static_cast<int>(sizeof(uint32_t))) != 0 ||
      SDL_SetRenderTarget(renderer_, prescaled_) != 0 || SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0 ||
      SDL_SetRenderTarget(renderer_, nullptr) != 0 || SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0 ||
      SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, prescaled_, nullptr, &where) != 0) {
    if (!failureTold_) std::fprintf(stderr, "abc-corner: the screen cannot be shown: %s\n", SDL_GetError());
    failureTold_ = true;
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace platform
