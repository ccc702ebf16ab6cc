// The PC keyboard's keystrokes by name: what BIOS reports for a key ("Esc", "F3", "Shift+F5",
// "Alt+X", "Ctrl+A", "PgDn", ...). Both machines use it: the headless key script by name, the
// window by the key pressed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/input.h"

namespace platform {

// The keystroke a key name stands for, if it names one.
std::optional<Keystroke> NamedKey(const std::string& name);

// A whole decimal number from low to high, if the text is one.
std::optional<int> NumberWithin(const std::string& text, int low, int high);

// The scan code of a printable key of a US keyboard (0 for none), to complete a keystroke.
uint8_t ScanOfCharacter(char ch);

}  // namespace platform
