// The yardstick of the program's window: a bare SDL2 window of the same size, shown the same
// way (the window's own surface, as the program's display sets it up), that fills its whole
// frame with a new colour at once when it opens and on each key press. It ends when closed
// or at a termination signal.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window =
      SDL_CreateWindow("bare-window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const Uint8 colours[][3] = {{0, 0, 170}, {170, 0, 0}, {0, 170, 0}, {170, 170, 0}};
  unsigned frame = 0;
  auto fill = [&] {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    const Uint8* c = colours[frame++ % 4];
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c[0], c[1], c[2]));
    SDL_UpdateWindowSurface(window);
  };
  fill();
  for (SDL_Event event; SDL_WaitEvent(&event) != 0;) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_KEYDOWN ||
        (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)))
      fill();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
