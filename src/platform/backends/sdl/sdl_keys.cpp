#include "platform/backends/sdl/sdl_keys.h"

#include <string>

#include "platform/services/key_names.h"

namespace platform {
namespace {

// The name of a key without a character, as the key table knows it.
const char* ExtendedKeyName(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_HOME: case SDLK_KP_7: return "Home";
    case SDLK_UP: case SDLK_KP_8: return "Up";
    case SDLK_PAGEUP: case SDLK_KP_9: return "PgUp";
    case SDLK_LEFT: case SDLK_KP_4: return "Left";
    case SDLK_RIGHT: case SDLK_KP_6: return "Right";
    case SDLK_END: case SDLK_KP_1: return "End";
    case SDLK_DOWN: case SDLK_KP_2: return "Down";
    case SDLK_PAGEDOWN: case SDLK_KP_3: return "PgDn";
    case SDLK_INSERT: case SDLK_KP_0: return "Ins";
    case SDLK_DELETE: case SDLK_KP_PERIOD: return "Del";
    default: return nullptr;
  }
}

// F1 ... F12 as 1 ... 12, else 0.
int FunctionKeyNumber(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<int>(sym - SDLK_F1) + 1;
  return 0;
}

KeyDownMeaning Named(const std::string& name) {
  if (auto key = NamedKey(name)) return {KeyDownMeaning::Key, *key};
  return {};
}

}  // namespace

KeyDownMeaning MeaningOfKeyDown(SDL_Keycode sym, Uint16 mod) {
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  // With NumLock on, the keypad's digits and point are typed as text.
  const bool keypadTypes = (mod & KMOD_NUM) != 0 && sym >= SDLK_KP_1 && sym <= SDLK_KP_PERIOD;

  if (sym == SDLK_PAUSE && ctrl) return {KeyDownMeaning::Break, {}};
  if (sym == SDLK_F11) return {KeyDownMeaning::ToggleFullScreen, {}};
  if (sym == SDLK_q && alt && ctrl && shift) return {KeyDownMeaning::ParentExit, *NamedKey("Alt+Q")};

  if (int n = FunctionKeyNumber(sym)) {
    const char* prefix = alt ? "Alt+" : ctrl ? "Ctrl+" : shift ? "Shift+" : "";
    return Named(std::string(prefix) + "F" + std::to_string(n));
  }
  if (const char* name = ExtendedKeyName(sym); name != nullptr && !keypadTypes) return Named(name);

  switch (sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return Named("Enter");
    case SDLK_ESCAPE: return Named("Esc");
    case SDLK_BACKSPACE: return Named("Backspace");
    case SDLK_TAB: return Named("Tab");
    default: break;
  }

  // Alt and Ctrl with a letter or digit key (by its place on the keyboard, as BIOS reports it).
  if (alt || ctrl) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
      char letter = static_cast<char>('A' + (sym - SDLK_a));
      return Named(std::string(alt ? "Alt+" : "Ctrl+") + letter);
    }
    if (alt && ((sym >= SDLK_0 && sym <= SDLK_9) || sym == SDLK_MINUS || sym == SDLK_EQUALS))
      return Named(std::string("Alt+") + static_cast<char>(sym));
  }
  return {};
}

}  // namespace platform
