#include "platform/backends/sdl/sdl_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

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
  // The window's surface is the X server's own shared memory, put straight into the window;
  // SDL would otherwise go through a renderer (a software OpenGL, as often as not) to show it.
  // Elsewhere (Wayland) SDL has only that way.
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A window of one and a half times the monitor's picture where the desktop has room.
  int w = MonitorWidth * 3 / 2, h = MonitorHeight * 3 / 2;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h)) {
    w = MonitorWidth;
    h = MonitorHeight;
  }
  window_ = SDL_CreateWindow("abc-corner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) return false;
  SDL_SetWindowMinimumSize(window_, MinimumWidth, MinimumHeight);
  page_.assign(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);
  shown_.assign(page_.size(), 0);
  damaged_ = true;
  SetFullScreen(fullScreen);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  return true;
}

void SdlDisplay::Close() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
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

namespace {

// a and b blended, taking share 256ths of b (pixels 0xRRGGBB).
inline uint32_t Blend(uint32_t a, uint32_t b, int share) {
  const uint32_t s = static_cast<uint32_t>(share), r = 256 - s;
  const uint32_t redBlue = (((a & 0xFF00FF) * r + (b & 0xFF00FF) * s) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * r + (b & 0x00FF00) * s) >> 8) & 0x00FF00;
  return redBlue | green;
}

// A page row scaled across the box.
void ScaleAcross(const uint32_t* row, const std::vector<SharpSample>& across, std::vector<uint32_t>& out) {
  for (std::size_t x = 0; x < across.size(); ++x) {
    const SharpSample& s = across[x];
    const uint32_t a = row[s.first];
    out[x] = s.secondShare == 0 ? a : Blend(a, row[s.second], s.secondShare);
  }
}

}  // namespace

// Page row p of the page being shown, scaled across the box into row (which holds page row
// rowIs, or -1): scaled anew only when the page row differs from the one it holds.
void SdlDisplay::ScaledRow(int p, std::vector<uint32_t>& row, int& rowIs) {
  const uint32_t* pixels = &page_[static_cast<std::size_t>(p) * ScreenWidth];
  if (rowIs == p) return;
  if (rowIs < 0 || std::memcmp(pixels, &page_[static_cast<std::size_t>(rowIs) * ScreenWidth], ScreenWidth * 4) != 0)
    ScaleAcross(pixels, across_, row);
  rowIs = p;
}

void SdlDisplay::DrawBoxRows(SDL_Surface* surface, int top, int bottom) {
  const PictureBox& box = picture_.box;
  const bool wordsAsOurs = surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  const std::size_t width = across_.size();
  for (int y = top; y < bottom; ++y) {
    const SharpSample& s = down_[static_cast<std::size_t>(y)];
    // The two page rows it shows, scaled across, each once while the rows go down (the rows
    // of a plain stretch of page, all alike, once for all).
    if (rowBIs_ == s.first && rowAIs_ != s.first) {
      std::swap(rowA_, rowB_);
      std::swap(rowAIs_, rowBIs_);
    }
    ScaledRow(s.first, rowA_, rowAIs_);
    bool blend = s.secondShare != 0 && s.second != s.first;
    if (blend) {
      ScaledRow(s.second, rowB_, rowBIs_);
      blend = std::memcmp(&page_[static_cast<std::size_t>(s.first) * ScreenWidth],
                          &page_[static_cast<std::size_t>(s.second) * ScreenWidth], ScreenWidth * 4) != 0;
    }
    auto* out = static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(box.y + y) * surface->pitch +
                static_cast<std::ptrdiff_t>(box.x) * surface->format->BytesPerPixel;
    uint32_t* into = wordsAsOurs ? reinterpret_cast<uint32_t*>(out) : blended_.data();
    if (blend) {
      const uint32_t* a = rowA_.data();
      const uint32_t* b = rowB_.data();
      const int share = s.secondShare;
      for (std::size_t x = 0; x < width; ++x) into[x] = Blend(a[x], b[x], share);
    } else {
      std::memcpy(into, rowA_.data(), width * sizeof(uint32_t));
    }
    if (!wordsAsOurs)
      SDL_ConvertPixels(box.width, 1, SDL_PIXELFORMAT_RGB888, into, box.width * 4, surface->format->format, out,
                        surface->pitch);
  }
}

bool SdlDisplay::Present() {
  if (window_ == nullptr) return false;
  RenderScreen(page_.data());
  if (CurrentDisplayMode() == DisplayMode::Text) DrawTextCursor(page_.data());
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // made anew by SDL when the window's size changed
  if (surface == nullptr) {
    if (!failureTold_) std::fprintf(stderr, "abc-corner: the screen cannot be shown: %s\n", SDL_GetError());
    failureTold_ = true;
    return false;
  }
  if (surface != surface_ || surface->w != picture_.outputWidth || surface->h != picture_.outputHeight) {
    surface_ = surface;
    picture_ = ShowScreenIn(surface->w, surface->h);
    across_ = SharpSamples(ScreenWidth, picture_.prescaleX, picture_.box.width);
    down_ = SharpSamples(ScreenHeight, picture_.prescaleY, picture_.box.height);
    rowA_.assign(across_.size(), 0);
    rowB_.assign(across_.size(), 0);
    blended_.assign(across_.size(), 0);
    damaged_ = true;
  }
  // The page rows that changed since the last frame, and the box's rows that show them.
  std::vector<bool> changed(ScreenHeight, damaged_);
  bool any = damaged_;
  for (int y = 0; y < ScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * ScreenWidth;
    if (!changed[static_cast<std::size_t>(y)] &&
        std::memcmp(&page_[at], &shown_[at], ScreenWidth * sizeof(uint32_t)) != 0) {
      changed[static_cast<std::size_t>(y)] = true;
      any = true;
    }
  }
  if (!any) return false;
  rowAIs_ = rowBIs_ = -1;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (damaged_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  std::vector<SDL_Rect> rows;  // the box's rows drawn, in runs
  const PictureBox& box = picture_.box;
  for (int y = 0; y < box.height;) {
    const SharpSample& s = down_[static_cast<std::size_t>(y)];
    if (!changed[static_cast<std::size_t>(s.first)] && !(s.secondShare != 0 && changed[static_cast<std::size_t>(s.second)])) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < box.height) {
      const SharpSample& n = down_[static_cast<std::size_t>(end)];
      if (!changed[static_cast<std::size_t>(n.first)] && !(n.secondShare != 0 && changed[static_cast<std::size_t>(n.second)])) break;
      ++end;
    }
    DrawBoxRows(surface, y, end);
    rows.push_back({box.x, box.y + y, box.width, end - y});
    y = end;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const int failed = damaged_ ? SDL_UpdateWindowSurface(window_)
                              : SDL_UpdateWindowSurfaceRects(window_, rows.data(), static_cast<int>(rows.size()));
  if (failed != 0 && !failureTold_) {
    std::fprintf(stderr, "abc-corner: the screen cannot be shown: %s\n", SDL_GetError());
    failureTold_ = true;
  }
  shown_.swap(page_);
  damaged_ = false;
  return true;
}

}  // namespace platform
