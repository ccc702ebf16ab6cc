#include "platform/backends/sdl/sdl_keys.h"

namespace platform {
namespace {

struct SdlKey {
  SDL_Keycode sym;
  const PcKey& key;
};

// Keys of their own whatever the state of NumLock.
const SdlKey NamedKeys[] = {
    {SDLK_ESCAPE, PcKeyNamed("Esc")},    {SDLK_RETURN, PcKeyNamed("Enter")}, {SDLK_KP_ENTER, PcKeyNamed("Enter")},
    {SDLK_BACKSPACE, PcKeyNamed("Backspace")}, {SDLK_TAB, PcKeyNamed("Tab")},
    {SDLK_HOME, PcKeyNamed("Home")},     {SDLK_UP, PcKeyNamed("Up")},        {SDLK_PAGEUP, PcKeyNamed("PgUp")},
    {SDLK_LEFT, PcKeyNamed("Left")},     {SDLK_RIGHT, PcKeyNamed("Right")},  {SDLK_END, PcKeyNamed("End")},
    {SDLK_DOWN, PcKeyNamed("Down")},     {SDLK_PAGEDOWN, PcKeyNamed("PgDn")}, {SDLK_INSERT, PcKeyNamed("Ins")},
    {SDLK_DELETE, PcKeyNamed("Del")},    {SDLK_MINUS, PcKeyNamed("-")},      {SDLK_EQUALS, PcKeyNamed("=")},
};

// The keypad's digits and point when NumLock is off; with it on they are typed as text.
const SdlKey KeypadKeys[] = {
    {SDLK_KP_7, PcKeyNamed("Home")}, {SDLK_KP_8, PcKeyNamed("Up")},   {SDLK_KP_9, PcKeyNamed("PgUp")},
    {SDLK_KP_4, PcKeyNamed("Left")}, {SDLK_KP_6, PcKeyNamed("Right")}, {SDLK_KP_1, PcKeyNamed("End")},
    {SDLK_KP_2, PcKeyNamed("Down")}, {SDLK_KP_3, PcKeyNamed("PgDn")}, {SDLK_KP_0, PcKeyNamed("Ins")},
    {SDLK_KP_PERIOD, PcKeyNamed("Del")},
};

// The PC key an SDL key is, if it is one the table knows.
const PcKey* PcKeyOf(SDL_Keycode sym, bool numLock) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return &FunctionKey(static_cast<int>(sym - SDLK_F1) + 1);
  if (sym >= SDLK_a && sym <= SDLK_z) return &LetterKey(static_cast<char>('A' + (sym - SDLK_a)));
  if (sym >= SDLK_0 && sym <= SDLK_9) return &DigitRowKey(static_cast<char>(sym));
  for (const SdlKey& k : NamedKeys)
    if (k.sym == sym) return &k.key;
  if (!numLock)
    for (const SdlKey& k : KeypadKeys)
      if (k.sym == sym) return &k.key;
  return nullptr;
}

}  // namespace

KeyPress SdlKeyPress(SDL_Keycode sym, Uint16 mod) {
  return {.key = PcKeyOf(sym, (mod & KMOD_NUM) != 0),
          .pause = sym == SDLK_PAUSE,
          .held = {.shift = (mod & KMOD_SHIFT) != 0, .ctrl = (mod & KMOD_CTRL) != 0, .alt = (mod & KMOD_ALT) != 0}};
}

}  // namespace platform
