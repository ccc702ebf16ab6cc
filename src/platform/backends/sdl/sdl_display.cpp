#include "platform/backends/sdl/sdl_display.h"

#include "platform/backends/sdl/x_window_watch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/backends/sdl/new_shared_memory.h"
#include "platform/backends/sdl/x_display_loss.h"
#include "platform/backends/sdl/x_window_manager.h"
#include "platform/surface/box_rows.h"
#include "platform/surface/screen.h"
#include "platform/surface/shown_picture.h"
#include "platform/surface/text_cursor.h"

namespace platform {
namespace {

// How long a new window waits for the X server to map it before SDL takes over the waiting.
constexpr int MostWaitForTheMapMs = 10000;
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
  // On X the window's surface is the X server's own shared memory, put straight into the
  // window; SDL would otherwise go through a renderer (a software OpenGL, as often as not) to
  // show it. Elsewhere (Wayland) a renderer shows a texture of the box, in the output's pixels.
  const bool onX = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (onX) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  // On X the smallest size goes straight into the window's size hints, with a black background:
  // SDL would wait on the server for the hints it had set, and resize, move and raise the
  // window to them, which the window manager has to answer before it can show the window.
  const bool preparedX = onX && PrepareXWindow(window_, MinimumWidth, MinimumHeight);
  if (!preparedX) SDL_SetWindowMinimumSize(window_, MinimumWidth, MinimumHeight);
  if (!onX && (renderer_ = SDL_CreateRenderer(window_, -1, 0)) == nullptr) {
    Close();
    return false;
  }
  // The window shows black until its first frame: rows of colour 0.
  const uint8_t black[PackedRowBytes] = {};
  shownSums_.fill(RowSum(black));
  SetFullScreen(fullScreen);
  WatchXWindow(window_);
  WatchXDisplay(window_);
  // On X the window's surface (memory it shares with the server) is made before the window
  // shows, while the server is not yet busy placing it, where the window keeps its size when
  // shown. The window shows black until its first frame, so that frame needs to send only what
  // is not black, on a surface that is black: a new segment of shared memory is, as the system
  // hands it out; other memory is cleared on a thread of its own while the window manager
  // places the window, which the first frame would otherwise wait for.
  std::thread clearing;
  if (onX && (!fullScreen_ || covering_)) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface != nullptr && !SDL_MUSTLOCK(surface)) {
      if (preparedX) blackSurface_ = surface;
      auto clear = [pixels = surface->pixels, bytes = static_cast<std::size_t>(surface->pitch) * surface->h] {
        std::memset(pixels, 0, bytes);
      };
      try {
        if (!InSystemVSharedMemory(surface->pixels)) clearing = std::thread(clear);
      } catch (const std::system_error&) {
        clear();  // no thread to spare: cleared here, before the window shows
      }
    }
  }
  damaged_ = blackSurface_ == nullptr;
  // SDL waits for the map without end; on X the window is mapped here first, a while at most.
  if (onX) MapXWindow(window_, MostWaitForTheMapMs);
  SDL_ShowWindow(window_);
  if (clearing.joinable()) clearing.join();
  // On Wayland the smallest size reaches the compositor only once the window is shown.
  if (!onX) SDL_SetWindowMinimumSize(window_, MinimumWidth, MinimumHeight);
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
  surface_ = blackSurface_ = nullptr;
  picture_ = {};
}

void SdlDisplay::SetFullScreen(bool on) {
  fullScreen_ = on;
  if (!HasWindowManager(window_)) {
    CoverTheScreen(on);
  } else {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  SDL_SetWindowKeyboardGrab(window_, on ? SDL_TRUE : SDL_FALSE);
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  // Hidden, the pointer shows again once it moves.
  SDL_EventState(SDL_MOUSEMOTION, on ? SDL_ENABLE : SDL_IGNORE);
  pointerKnown_ = false;
}

void SdlDisplay::CoverTheScreen(bool on) {
  if (on == covering_) return;
  covering_ = on;
  SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
  } else {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  damaged_ = true;
}

void SdlDisplay::Reclaim() {
  if (!fullScreen_ || window_ == nullptr) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
  // Grabbing again takes the keyboard back from whoever holds it now. SDL holds it only with
  // the focus, and lets it go with the focus; on X the window takes it at once, focus or not,
  // so that no key typed before the focus is back goes to the other window.
  if (HasTheFocus()) {
    SDL_SetWindowKeyboardGrab(window_, SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
  }
  HoldXKeyboard(window_);
}

bool SdlDisplay::HasTheFocus() const {
  if (window_ == nullptr) return false;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool SdlDisplay::KeepTheKeyboard() {
  if (!fullScreen_ || !HasTheFocus()) return true;
  return HoldXKeyboard(window_);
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

void SdlDisplay::ShownRow(int y, uint8_t* packed) {
  if (CurrentDisplayMode() == DisplayMode::Graphics) {
    RenderGraphicsPairs(packed, y, y + 1);
    return;
  }
  uint8_t colors[ScreenWidth];
  RenderScreenColors(colors, y, y + 1);
  DrawTextCursor(colors, y, y + 1);
  for (int x = 0; x < PackedRowBytes; ++x) packed[x] = static_cast<uint8_t>((colors[2 * x] & 15) | colors[2 * x + 1] << 4);
}

std::size_t SdlDisplay::RowSum(const uint8_t* packed) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(packed), PackedRowBytes));
}

// Page row p of the screen being shown, scaled across the box into row (which holds page row
// rowIs, or -1): scaled anew only when the page row differs from the one it holds.
void SdlDisplay::ScaledRow(int p, std::vector<uint32_t>& row, int& rowIs) {
  if (rowIs == p) return;
  if (rowIs < 0 || shownSums_[static_cast<std::size_t>(p)] != shownSums_[static_cast<std::size_t>(rowIs)]) {
    uint8_t packed[PackedRowBytes];
    ShownRow(p, packed);
    across_.Scale(packed, row.data());
  }
  rowIs = p;
}

void SdlDisplay::DrawBoxRows(const BoxPixels& into, int top, int bottom) {
  const PictureBox& box = picture_.box;
  const bool wordsAsOurs = into.format == SDL_PIXELFORMAT_RGB888 || into.format == SDL_PIXELFORMAT_ARGB8888;
  const std::size_t width = across_.Width();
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
      blend = shownSums_[static_cast<std::size_t>(s.first)] != shownSums_[static_cast<std::size_t>(s.second)];
    }
    uint8_t* out = into.pixels + static_cast<std::ptrdiff_t>(y - into.firstRow) * into.pitch;
    uint32_t* row = wordsAsOurs ? reinterpret_cast<uint32_t*>(out) : blended_.data();
    if (blend) {
      BlendRows(rowA_.data(), rowB_.data(), s.secondShare, row, width);
    } else {
      CopyRow(rowA_.data(), row, width);
    }
    if (!wordsAsOurs)
      SDL_ConvertPixels(box.width, 1, SDL_PIXELFORMAT_RGB888, row, box.width * 4, into.format, out, into.pitch);
  }
}

bool SdlDisplay::Present() {
  if (window_ == nullptr) return false;
  // The output's size in its own pixels.
  SDL_Surface* surface = nullptr;
  int w = 0, h = 0;
  if (renderer_ != nullptr) {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return Failed();
  } else {
    surface = SDL_GetWindowSurface(window_);  // made anew by SDL when the window's size changed
    if (surface == nullptr) return Failed();
    w = surface->w;
    h = surface->h;
  }
  if (surface != surface_ || w != picture_.outputWidth || h != picture_.outputHeight) {
    // A new surface is drawn whole, unless it is the one cleared when the window was made
    // that the window shows black.
    if (surface == nullptr || surface != blackSurface_) damaged_ = true;
    blackSurface_ = nullptr;
    surface_ = surface;
    picture_ = ShowScreenIn(w, h);
    across_.SampleAs(SharpSamples(ScreenWidth, picture_.prescaleX, picture_.box.width));
    down_ = SharpSamples(ScreenHeight, picture_.prescaleY, picture_.box.height);
    rowA_.assign(across_.Width(), 0);
    rowB_.assign(across_.Width(), 0);
    blended_.assign(across_.Width(), 0);
    if (renderer_ != nullptr) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   std::max(1, picture_.box.width), std::max(1, picture_.box.height));
      if (texture_ == nullptr) return Failed();
    }
  }
  const PictureBox& box = picture_.box;
  // The page rows that changed since the last frame, each rendered and put in place of the row
  // shown; and the runs of the box's rows that show them.
  std::vector<bool> changed(ScreenHeight, damaged_);
  for (int y = 0; y < ScreenHeight; ++y) {
    uint8_t now[PackedRowBytes];
    ShownRow(y, now);
    const std::size_t sum = RowSum(now);
    std::size_t& shown = shownSums_[static_cast<std::size_t>(y)];
    if (damaged_ || sum != shown) {
      changed[static_cast<std::size_t>(y)] = true;
      shown = sum;
    }
  }
  auto shows = [&](int boxRow) {
    const SharpSample& s = down_[static_cast<std::size_t>(boxRow)];
    return changed[static_cast<std::size_t>(s.first)] || (s.secondShare != 0 && changed[static_cast<std::size_t>(s.second)]);
  };
  std::vector<SDL_Rect> runs;  // in the box's coordinates
  for (int y = 0; y < box.height;) {
    if (!shows(y)) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < box.height && shows(end)) ++end;
    runs.push_back({0, y, box.width, end - y});
    y = end;
  }
  const bool whole = damaged_ || exposed_;
  if (runs.empty() && !whole) return false;
  rowAIs_ = rowBIs_ = -1;
  if (surface != nullptr) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (damaged_) {
      // Black around the box, where it does not cover the window.
      const SDL_Rect around[] = {{0, 0, w, box.y},
                                 {0, box.y + box.height, w, h - box.y - box.height},
                                 {0, box.y, box.x, box.height},
                                 {box.x + box.width, box.y, w - box.x - box.width, box.height}};
      for (const SDL_Rect& bar : around)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    const BoxPixels into{static_cast<uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(box.y) * surface->pitch +
                             static_cast<std::ptrdiff_t>(box.x) * surface->format->BytesPerPixel,
                         surface->pitch, surface->format->format, 0};
    for (const SDL_Rect& run : runs) DrawBoxRows(into, run.y, run.y + run.h);
    FinishRows();
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    sentAt_ = std::chrono::steady_clock::now();
    // The rows from the first run to the last go in one piece, so that the frame shows at once.
    const SDL_Rect span = runs.empty() ? SDL_Rect{}
                                       : SDL_Rect{box.x, box.y + runs.front().y, box.width,
                                                  runs.back().y + runs.back().h - runs.front().y};
    if ((whole ? SDL_UpdateWindowSurface(window_) : SDL_UpdateWindowSurfaceRects(window_, &span, 1)) != 0) Failed();
  } else {
    // Only the rows from the first run to the last go to the texture.
    if (!runs.empty()) {
      const SDL_Rect span{0, runs.front().y, box.width, runs.back().y + runs.back().h - runs.front().y};
      void* pixels = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture_, &span, &pixels, &pitch) != 0) {
        damaged_ = true;  // the rows taken in were not shown
        return Failed();
      }
      const BoxPixels into{static_cast<uint8_t*>(pixels), pitch, SDL_PIXELFORMAT_RGB888, span.y};
      for (const SDL_Rect& run : runs) DrawBoxRows(into, run.y, run.y + run.h);
      FinishRows();
      SDL_UnlockTexture(texture_);
    }
    const SDL_Rect where{box.x, box.y, box.width, box.height};
    sentAt_ = std::chrono::steady_clock::now();
    if (SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer_) != 0 ||
        SDL_RenderCopy(renderer_, texture_, nullptr, &where) != 0)
      Failed();
    SDL_RenderPresent(renderer_);
  }
  damaged_ = exposed_ = false;
  return true;
}

bool SdlDisplay::Failed() {
  if (!failureTold_) std::fprintf(stderr, "abc-corner: the screen cannot be shown: %s\n", SDL_GetError());
  failureTold_ = true;
  return false;
}

}  // namespace platform
