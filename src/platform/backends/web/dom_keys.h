// Keys of the browser's keyboard as the PC's BIOS reports them: a DOM keydown (its `code`, the
// key's place on the keyboard, and its `key`, what it types with the layout and Shift) becomes a
// DOS keystroke (a character, or 0 and a scan code), through the platform's table of PC keys.
#pragma once

#include <string_view>

#include "platform/input.h"
#include "platform/pc_keys.h"

namespace platform {

// What a key press is to the program.
struct DomKeyMeaning {
  enum Kind {
    None,              // nothing of its own (a modifier, a key the PC has not): the page's
    Key,               // the keystroke below
    Break,             // Ctrl+Break (Ctrl+Pause)
    ToggleFullScreen,  // F11, the page's own key
    ParentExit,        // Ctrl+Alt+Shift+Q, the parent's way out under the child lock; else the key below
  } kind = None;
  Keystroke key{};
};

// A key going down (or repeating) with the modifiers held.
DomKeyMeaning MeaningOfDomKey(std::string_view code, std::string_view key, KeyModifiers held);

}  // namespace platform
