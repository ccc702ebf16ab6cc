// Keys of the real keyboard as the PC's BIOS reports them: SDL key and text events become DOS
// keystrokes (a character, or 0 and a scan code). A key pressed is found in the PC key table,
// and the platform's key meaning says what it is with the modifiers held.
#pragma once

#include <SDL.h>

#include <string_view>

#include "platform/input.h"
#include "platform/key_meaning.h"

namespace platform {

// A key going down (or repeating) with the modifiers held, for the platform's decision of what
// it means. A printable key's character is left to the text SDL sends after it.
KeyPress SdlKeyPress(SDL_Keycode sym, Uint16 mod);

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
