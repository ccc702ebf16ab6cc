// Keys of the real keyboard as the PC's BIOS reports them: SDL key and text events become DOS
// keystrokes (a character, or 0 and a scan code). A key pressed is found in the PC key table,
// which says what it reports with the modifiers held.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/input.h"
#include "platform/pc_keys.h"

namespace platform {

// What a key press is to the program.
struct KeyDownMeaning {
  enum Kind {
    None,        // nothing of its own: a modifier, or a printable key that arrives as text
    Key,         // the keystroke below
    Break,       // Ctrl+Break
    ToggleFullScreen,  // F11, the window's own key
    ParentExit,  // Ctrl+Alt+Shift+Q, the parent's way out under the child lock; else the key below
  } kind = None;
  Keystroke key{};
};

// A key going down (or repeating) with the modifiers held.
KeyDownMeaning MeaningOfKeyDown(SDL_Keycode sym, Uint16 mod);

// Typed text (UTF-8) as keystrokes: each printable ASCII character is one; others are not
// characters of the PC's keyboard and are passed over.
template <typename Post>
void ForEachTypedKeystroke(std::string_view text, Post post);

}  // namespace platform

template <typename Post>
void platform::ForEachTypedKeystroke(std::string_view text, Post post) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 32 && c <= 126) post(Keystroke{c, ScanOfCharacter(ch)});
  }
}
