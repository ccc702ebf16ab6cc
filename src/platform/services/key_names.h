// The PC keyboard's keystrokes by name: what BIOS reports for a key ("Esc", "F3", "Shift+F5",
// "Alt+X", "Ctrl+A", "PgDn", ...), as the headless key script writes them.
#pragma once

#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/pc_keys.h"

namespace platform {

// The keystroke a key name stands for, if it names one: a key of the PC key table, with at
// most one of "Shift+", "Ctrl+" and "Alt+" before it where the key has a keystroke that way.
std::optional<Keystroke> NamedKey(const std::string& name);

// A whole decimal number from low to high, if the text is one.
std::optional<int> NumberWithin(const std::string& text, int low, int high);

}  // namespace platform
