// What a backend hands the program from its keyboard and its window: keystrokes, a break and
// a window close. Backends include this, never the program's own keyboard functions.
#pragma once

#include <cstdint>

namespace platform {

// A keystroke as the PC's BIOS reports it.
struct Keystroke {
  uint8_t ch;    // the character, or 0 for an extended key
  uint8_t scan;  // the scan code; what ReadKey returns second for an extended key
};

// A typed keystroke joins the keyboard queue; false when the queue was full and it was dropped.
bool PostKeystroke(Keystroke key);
// Ctrl-Break: the run ends with its exit at the program's next check.
void PostBreak();
// The window was closed: the quick exit, ending the run at once with status 0.
[[noreturn]] void PostWindowClose();

}  // namespace platform
