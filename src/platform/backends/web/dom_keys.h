// Keys of the browser's keyboard as the PC's BIOS reports them: a DOM keydown (its `code`, the
// key's place on the keyboard, and its `key`, what it types with the layout and Shift) is found
// in the platform's table of PC keys, and the platform's key meaning says what it is with the
// modifiers held: a DOS keystroke (a character, or 0 and a scan code), or a key of its own.
#pragma once

#include <string_view>

#include "platform/key_meaning.h"

namespace platform {

// A key going down (or repeating) with the modifiers held. A printable key's character comes
// with it: the page has no text of its own to follow.
KeyPress DomKeyPress(std::string_view code, std::string_view key, KeyModifiers held);

}  // namespace platform
